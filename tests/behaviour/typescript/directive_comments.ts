// check: types
/// <reference lib="esnext.disposable" />
// The compiler reads directive comments: a reference at the top of the file, and suppression
// comments that cover the line after them. Compression joins and folds the statements around
// them, but a covered statement stays whole on its own line.
declare const input: any;
let total: number = 0;
function add(value: number): number {
  total += value;
  return total;
}
add(1);
// @ts-expect-error
add("two");
add(3);
add(4);
export function pick(flag: boolean): number {
  const doubled = total * 2;
  if (flag) {
    // @ts-expect-error
    return doubled.length;
  }
  // @ts-ignore
  const label: string = doubled;
  return label.length;
}
export function guard(value: unknown): number {
  // @ts-expect-error
  if (!value.ok) return 0;
  return 1;
}
const stack: DisposableStack | undefined = undefined;
console.log(total, pick(false), guard({ ok: true }), stack === undefined);
