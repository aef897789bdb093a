// Overloads, this parameters, assertions, satisfies, as const, abstract classes and generics.
function len(x: string): number;
function len(x: unknown[]): number;
function len(x: string | unknown[]) { return x.length; }
abstract class Shape {
  abstract area(): number;
  describe(this: Shape) { return `area ${this.area()}`; }
}
class Square extends Shape {
  constructor(private side: number) { super(); }
  area() { return this.side ** 2; }
}
const config = { mode: "fast", level: 3 } as const satisfies { mode: string; level: number };
const total = <T,>(items: T[], f: (t: T) => number) => items.reduce((a, t) => a + f(t), 0);
let value = "5" as unknown as string;
console.log(len("abc"), len([1, 2]), new Square(3).describe(), config.mode, total([1, 2, 3], (n) => n * 2), value!);
