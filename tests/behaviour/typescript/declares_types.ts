// check: types
// Ambient constants keep their literal types: an ambient `const` with a literal may not become
// a `let`, which may not have an initializer.
declare const LIMIT = 10;
namespace Config {
  declare const mode = "fast";
  export function get(): typeof mode { return "fast"; }
}
function describe() {
  declare const level = 3;
  const l: typeof level = 3;
  return l;
}
console.log(Config.get(), describe());
