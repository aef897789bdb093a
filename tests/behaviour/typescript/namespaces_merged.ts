// Namespaces merged with functions, classes and enums.
function greet(name: string) { return `${greet.prefix}, ${name}`; }
namespace greet { export const prefix = "hello"; }
class Point {
  constructor(public x: number, public y: number) {}
}
namespace Point {
  export const origin = new Point(0, 0);
  export function dist(p: Point) { return Math.hypot(p.x, p.y); }
}
enum Shade { Light, Dark }
namespace Shade {
  export function name(s: Shade) { return Shade[s]; }
}
console.log(greet("x"), Point.origin.x, Point.dist(new Point(3, 4)), Shade.name(Shade.Dark));
