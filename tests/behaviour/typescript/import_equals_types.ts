// check: types
// `import B = A` of a namespace that holds types only follows the namespace's new name.
namespace Geometry {
  export interface Point { x: number; y: number }
}
import G = Geometry;
export import P = Geometry;
const p: G.Point = { x: 1, y: 2 };
const q: P.Point = { x: 3, y: 4 };
console.log(p.x + q.y);
