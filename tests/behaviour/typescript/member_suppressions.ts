// check: types
// Suppression comments inside declarations and expressions: before class and interface members,
// type-literal and enum members, object properties, array elements, arguments, parameters and an
// arrow's expression body. Each still covers the line it covered once minified, and compression
// neither moves the covered code off that line nor joins other code to it.
function measure(value: number): number {
  return value * 2;
}
export class Config {
  // @ts-ignore: assigned by init
  name: string;
  /** @internal */
  // @ts-ignore
  private size: number;
  count = 0;
  init(name: string, size: number): this {
    this.name = name;
    this.size = size;
    return this;
  }
  describe(): string {
    return `${this.name}:${this.size}:${this.count}`;
  }
}
interface Shape {
  // @ts-expect-error
  kind: Missing;
  sides: number;
}
type Pair = {
  // @ts-expect-error
  left: Missing;
  right: number;
};
enum Level {
  Low = 1,
  // @ts-expect-error
  High = measure("2"),
}
const square: Shape = {
  kind: "square",
  // @ts-expect-error
  sides: "four",
};
const pair: Pair = { left: 1, right: 2 };
const sizes: number[] = [
  1,
  // @ts-expect-error
  "two",
  3,
];
const merged = {
  // @ts-expect-error
  ...{ total: measure("5") },
  extra: 1,
};
const listed = Math.max(
  // @ts-expect-error
  ...[measure("6"), 1],
);
const doubled = measure(
  // @ts-expect-error
  "3",
);
const twice = (value: unknown): number =>
  // @ts-expect-error
  value * 2;
const wrap = (value: number): { value: string } =>
  // @ts-expect-error
  ({ value });
const half = (value: unknown): number => {
  // @ts-expect-error
  return value / 2;
};
const shout = (
  // @ts-expect-error
  word,
) => String(word).toUpperCase();
function probe(): string {
  class Probe {
    // @ts-expect-error
    ["key" + measure("4")] = 1;
  }
  return "probed";
}
console.log(new Config().init("c", 2).describe(), Level.High, square.sides, pair.right, sizes.length);
console.log(merged.total, listed, doubled, twice(4), wrap(5).value, half(6), shout("hey"), probe());
