// check: types
// The compiler rejects a comma whose left side it takes to have no side effects (an identifier,
// a literal, `x!`, `-x`, an array literal): such a statement is not joined to the next one.
// minify: {"mangle": false}  because the names of the globals stay readable
declare var ready: number | undefined;
declare var note: (x: unknown) => number;
globalThis.ready = 1;
globalThis.note = (x) => (console.log(x), 1);
function run(flag: boolean) {
  ready;
  note("a");
  ready!;
  note("b");
  -ready!;
  if (flag) {
    [ready, note("c")];
    note("d");
  }
  ready;
  return note("e");
}
console.log(run(true), run(false));
