// check: types
// The compiler narrows by a condition's `&&` or `||` only where that operator is the condition
// itself (or an operand of `!`, or of another `&&` or `||` there). As the last element of a
// sequence it is a separate expression: `if (n = 1, s && k !== undefined) use(s, k)` neither
// narrows `s` nor `k` in the branch, and a method tested before the branch calls it counts as
// "always defined" (an uncalled function check). A statement before such a test stays a statement.
interface Shape {
  area: number;
}
let calls = 0;
const log: string[] = [];
function use(shape: Shape, key: string): void {
  log.push(key + ":" + shape.area);
}
function both(shape: Shape | undefined, key: string | undefined): void {
  calls = calls + 1;
  if (shape && key !== undefined) {
    use(shape, key);
  } else {
    log.push("neither");
  }
}
function either(shape: Shape | undefined, fallback: Shape | null): number {
  calls = calls + 1;
  if (!shape || !fallback) {
    return 0;
  }
  return shape.area + fallback.area;
}
function nested(on: boolean, shape: Shape | undefined): number {
  if (on) {
    calls = calls + 1;
    if (shape && shape.area > 1) {
      return shape.area;
    }
  }
  return -1;
}
function chosen(shape: Shape | undefined, key: string | undefined): string {
  calls = calls + 1;
  if (shape && key) return key + shape.area;
  else return "none";
}
class Painter {
  count = 0;
  refreshHover(): void {
    this.count++;
  }
  type(): string {
    return "canvas";
  }
}
class Host {
  flag = false;
  painter = new Painter();
  refresh(): void {
    if (!this.flag) {
      this.flag = true;
      if (this.painter.refreshHover && this.painter.type() === "canvas") {
        this.painter.refreshHover();
      }
    }
  }
}
both({ area: 2 }, "k");
both(undefined, "k");
const host = new Host();
host.refresh();
host.refresh();
console.log(log.join(","), either({ area: 1 }, { area: 2 }), either(undefined, null), nested(true, { area: 3 }), nested(false, undefined), chosen({ area: 4 }, "c"), chosen(undefined, undefined), calls, host.painter.count);
