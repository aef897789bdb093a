// check: types
// Signatures without a body keep their destructuring parameters as written: `{ id: e }` there
// reads as a renaming the compiler rejects.
export type Handler = ({ id }: { id: number }, [first]: string[]) => number;
export function run({ id }: { id: number }): number;
export function run(arg: { id: number }) { return arg.id; }
export abstract class Base {
  abstract handle({ id }: { id: number }): number;
  twice({ id }: { id: number }) { return this.handle({ id }) * 2; }
}
export interface Api {
  call({ id }: { id: number }, ...[rest]: number[]): number;
  ({ id }: { id: number }): number;
}
export type Make = new ({ id }: { id: number }) => Base;
declare function lookup({ id }: { id: number }): string;
(globalThis as any).lookup = (o: { id: number }) => `#${o.id}`;
class Impl extends Base { handle({ id }: { id: number }) { return id + 1; } }
const handler: Handler = ({ id }, [first]) => id + first.length;
console.log(run({ id: 4 }), new Impl().twice({ id: 1 }), handler({ id: 2 }, ["ab"]), lookup({ id: 7 }));
