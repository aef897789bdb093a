// An import whose bindings compression no longer reads still runs its module once types are
// stripped; one that only types used is dropped by the compiler before and after. The statements
// before the imports are joined by compression, which moves the imports to other positions.
let first = 1;
first += 1;
first += 2;
import { answer } from "./answers";
import { greet, type Greeter } from "./greeter";
import * as unread from "./unread";
import type { Shape } from "./shapes";
const copy = { answer };
let greeter: Greeter | undefined;
if (false) greet("nobody");
const shape: Shape | null = null;
let kind: typeof unread | undefined;
console.log("done", first, shape, greeter, kind);
