// Namespaces: nested, dotted, exported, merged across blocks, holding only unused values.
namespace Outer {
  export const x = 1;
  const hidden = 2;
  export namespace Inner {
    export const y = x + hidden;
  }
  export function sum() { return x + Inner.y; }
}
namespace Dotted.Path.Deep {
  export const z = "deep";
}
namespace Unused { const unused = 1; }
namespace Merged { export const v = "inner"; }
const v = "outer";
namespace Merged {
  export function g() { return v; }
}
namespace TypesOnly { export type T = number; }
console.log(Outer.x, Outer.Inner.y, Outer.sum(), Dotted.Path.Deep.z, typeof Unused, Merged.g(), v);
export namespace Exported { let kept = 1; }
export namespace ExportedUsed { export let n = 3; }
