// check: types
// The compiler rejects a comma whose left side it takes to have no side effects (an identifier,
// `x!`, `-x`, an array literal, ...): such an expression does not start a sequence.
declare var ready: number | undefined;
declare var note: (x: unknown) => number;
globalThis.ready = 1;
globalThis.note = (x) => (console.log(x), 1);
function name() {
  ready;
  return note("name");
}
function nonNull() {
  ready!;
  note("non-null");
}
function negated(flag: boolean) {
  if (flag) {
    -ready!;
    note("negated");
  }
}
function array() {
  [ready, note("array")];
  note("after the array");
}
ready;
console.log(name(), nonNull(), negated(true), array());
