// check: types
// compilerOptions: {"experimentalDecorators": true}
// Forms the printer must keep apart for the compiler to read them as written: a name that opens
// a declaration at the start of a statement, a non-null operand that a rewrite left without its
// parentheses, an object literal after `extends`, the modifiers of an index signature and a
// decorator on a rest parameter.
const seen: string[] = [];
function note(target: any, key: string, index: number) {
  seen.push(`${key}:${index}`);
}
export class Table {
  static readonly [key: string]: any;
  static size = 2;
  join(first: string, @note ...rest: string[]): string {
    return [first, ...rest].join("-");
  }
}
let type: unknown = 1;
let namespace: unknown = 2;
function check(): string {
  (type) as unknown;
  (namespace) satisfies unknown;
  return `checked ${type} ${namespace}`;
}
export function nothing(): undefined {
  return undefined!;
}
class Base {
  greet() { return "base"; }
}
export class Derived extends ({ Base }.Base!) {}
console.log(check(), nothing(), new Derived().greet(), new Table().join("a", "b", "c"), seen, Table.size);
