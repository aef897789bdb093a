// import = require, import = of a namespace member, and export =.
import fs = require("fs");
namespace Shapes {
  export namespace Polygons {
    export const sides = 4;
  }
}
import Poly = Shapes.Polygons;
const greeting = fs.greet("you");
console.log(greeting, fs.answer, Poly.sides);
export = { greeting, sides: Poly.sides };
