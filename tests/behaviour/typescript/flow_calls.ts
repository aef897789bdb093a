// check: types
// The compiler's flow analysis reads a call of a dotted callee as a statement of its own: a call
// of a function returning `never` ends the flow there, an assertion function narrows what
// follows. Folded into `&&`, `?:` or a `return` it does neither; joined by a comma its callee is
// typed in full, which goes circular where the callee's object is still being typed.
function fail(message: string): never {
  throw new Error(message);
}
function assertString(x: unknown): asserts x is string {
  if (typeof x !== "string") fail("not a string");
}
const checks = {
  fail(message: string): never {
    throw new Error("checks: " + message);
  },
};
function kind(v: { a: 1 } | { b: 2 }): string {
  let m: string;
  if ("a" in v) m = "a";
  else if ("b" in v) m = "b";
  else fail("neither");
  return m;
}
function defined(x: string | undefined): string {
  if (!x) fail("undefined");
  return x;
}
function dotted(x: number | undefined): number {
  if (x === undefined) checks.fail("dotted");
  return x + 1;
}
function asserted(x: unknown): number {
  console.log("asserting");
  assertString(x);
  return x.length;
}
function make<T>(callback: () => T): { update(): void; run(): T; count: number } {
  const made = { count: 0, update() { made.count++; }, run: callback };
  return made;
}
const counter = make(() => {
  counter.update();
  counter.update();
});
counter.run();
console.log(kind({ a: 1 }), kind({ b: 2 }), defined("d"), dotted(1), asserted("four"), counter.count);
try {
  defined(undefined);
} catch (e) {
  console.log(String(e));
}
