// check: types
// What the compiler reads as a number or as a widened type stays so: the `+` of a `Date` in
// arithmetic, the `string` read of a `let` or `var` of a literal, which compares with any string
// where the literal would not.
type Mode = "fast" | "slow";
declare var pick: () => Mode;
globalThis.pick = () => "slow";
function elapsed(since: Date): number {
  return +new Date(since.getTime() + 5) - +since;
}
function doubled(at: Date): number {
  return +at * 2 - +at;
}
function isDefault(mode: Mode): boolean {
  let fallback = "default";
  console.log("fallback", mode === fallback);
  return mode !== fallback;
}
function isOnce(mode: Mode): boolean {
  var once = "once";
  return mode === once;
}
function named(mode: Mode): string {
  let none = "none";
  switch (mode) {
    case none:
      return "never";
    default:
      return mode;
  }
}
const at = new Date(0);
console.log(elapsed(at) >= 5, doubled(at), isDefault(pick()), isOnce(pick()), named(pick()));
