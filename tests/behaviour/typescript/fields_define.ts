// compilerOptions: {"useDefineForClassFields": true}
// Fields: initialised, declared, definite, static, accessor, with and without define semantics.
class Base {
  constructor() { console.log("base"); }
}
class Fields extends Base {
  count = 1;
  declare label: string;
  total!: number;
  static made = 0;
  accessor size = 3;
  constructor() {
    console.log("before super");
    super();
    Fields.made++;
    this.total = this.count + this.size;
  }
}
const f = new Fields();
console.log(f.count, f.total, f.size, Fields.made, "label" in f, Object.keys(f).join());
