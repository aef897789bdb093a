// check: types
// A suppression comment before a line that starts with an operator of a `||` or `+` chain (or
// with the operand after one) covers that operand: here vendor-prefixed members the declared
// type lacks.
declare const window: { requestAnimationFrame?: (f: () => void) => number };
export {};
(globalThis as any).window = { mozRequestAnimationFrame: 1 };
const calls: string[] = [];
function fallback(f: () => void): number {
  calls.push("fallback");
  f();
  return 0;
}
const raf = (typeof window !== "undefined" && window.requestAnimationFrame)
    // @ts-ignore
    || (window as any).msRequestAnimationFrame
    // @ts-ignore
    || window.webkitRequestAnimationFrame
    || fallback;
const w = { width: 2 };
const area = w.width *
  // @ts-expect-error
  w.height
  + 1;
const label = "w" +
  // @ts-ignore
  w.unit;
raf(() => calls.push("frame"));
console.log(calls.join(","), area, label);
