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
const greeting = fs.greet("you");
console.log(greeting, fs.answer, Poly.sides, Again.Sides.sides);
export = { greeting, sides: Poly.sides };
