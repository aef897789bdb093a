// check: types
// compilerOptions: {"noImplicitReturns": true}
// `return undefined` keeps its value: a function that returns nothing is typed as returning
// `void`, which a declared return type or the type a callback is passed as may refuse.
function take(f: () => string | undefined) {
  return f();
}
function find(list: string[], x: string): string | undefined {
  for (const item of list) {
    if (item === x) return item;
  }
  return undefined;
}
function nothing() {
  console.log("nothing");
  return void console.log("done");
}
const n: undefined = nothing();
console.log(take(() => { return undefined; }), take(function () { return undefined; }));
console.log(find(["a"], "a"), find(["a"], "b"), n);
