// check: types
// Declarations that merge list the same type parameters, with the library's too; ambient
// declarations keep their parameters and type parameters as written.
export {};
declare global {
  interface Array<T> { firstItem(): T | undefined }
}
Object.defineProperty(Array.prototype, "firstItem", {
  value: function (this: unknown[]) { return this[0]; },
  configurable: true,
});
export interface Box<T> { value: T }
export interface Box<T> { unwrap(): T }
export class Pair<A, B> { constructor(public first: A, public second: B) {} }
export interface Pair<A, B> { swap?(): Pair<B, A> }
function local() {
  type Count = number;
  interface Bag<T> { items: T[] }
  interface Bag<T> { size: Count; first(): T }
  const bag: Bag<string> = { items: ["x"], size: 1, first() { return this.items[0]; } };
  class Cell<V> { constructor(readonly v: V) {} }
  interface Cell<V> { size?: Count; tag?: V }
  return `${bag.first()}${bag.size}${new Cell<number>(3).v}`;
}
declare function external<T>(value: T, { strict }: { strict: boolean }): T;
declare namespace Tools { function same<T>(x: T, [y]: T[]): T; }
(globalThis as any).external = (v: unknown) => v;
const box: Box<string> = { value: "v", unwrap() { return this.value; } };
console.log([3, 4].firstItem(), box.unwrap(), new Pair(1, "a").second, local(), external(5, { strict: true }));
