// check: types
// A `const` keeps what its type says: a literal's own type, property assignments on a function.
// As a `let`, or joined to a `let` list, it loses them.
type Kind = "circle" | "square";
function area(k: Kind, r: number) {
  const kind = "circle";
  const shape: { kind: Kind } = { kind };
  return k === kind ? r * r : shape.kind.length;
}
namespace Palette {
  export const red = "red";
}
const favourite: "red" = Palette.red;
function counter() {
  let n = 0;
  const step = () => ++n;
  step.reset = () => {
    n = 0;
  };
  return step;
}
const c = counter();
c();
c();
c.reset();
console.log(area("circle", 2), area("square", 2), favourite, c());
