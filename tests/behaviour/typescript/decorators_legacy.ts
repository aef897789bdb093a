// compilerOptions: {"experimentalDecorators": true}
// Legacy decorators on classes, members, parameters and constructor parameters, also on classes
// nothing uses.
const calls: string[] = [];
function mark(name: string) {
  return (...args: any[]) => { calls.push(`${name}/${args.length}`); };
}
function unused() {
  @mark("class")
  class A {}
  class B { @mark("method") m() {} }
  class C { m(@mark("parameter") x: number) { return x; } }
  class D { constructor(@mark("constructor parameter") x: number) {} }
  class F { @mark("field") f = 1; }
  return 1;
}
console.log(unused(), calls.join());
