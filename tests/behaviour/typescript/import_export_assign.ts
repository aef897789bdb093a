// import = require, import = of a namespace member (also exported from a namespace), and export =.
import fs = require("fs");
namespace Shapes {
  export namespace Polygons {
    export const sides = 4;
  }
}
import Poly = Shapes.Polygons;
namespace Again {
  export import Sides = Shapes.Polygons;
}
// A later block of the namespace reads the alias, not the outer binding of that name.
const Sides = { sides: "outer" };
namespace Again {
  export const count = Sides.sides;
}
const greeting = fs.greet("you");
console.log(greeting, fs.answer, Poly.sides, Again.Sides.sides, Again.count, Sides.sides);
export = { greeting, sides: Poly.sides };
