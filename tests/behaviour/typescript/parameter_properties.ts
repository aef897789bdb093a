// Parameter properties, with and without super, and statements before super().
class Base {
  constructor(public readonly id: number) {
    console.log("base", id);
  }
}
class Derived extends Base {
  constructor(private tag: string, protected level = 2, id = 7) {
    console.log("before super", tag);
    super(id);
    console.log("after super", this.tag, this.level);
  }
  describe() { return `${this.tag}:${this.level}:${this.id}`; }
}
class Plain {
  constructor(public a: number, b: number, override = false) {
    console.log(a, b, override);
  }
}
console.log(new Derived("t").describe(), new Plain(1, 2).a);
