// An enum merged with namespaces that add functions and values, and a last enum block.
enum Direction { Up = 1, Down }
namespace Direction {
  export function flip(d: Direction): Direction {
    return d === Direction.Up ? Direction.Down : Direction.Up;
  }
}
enum Direction { Left = 10 }
// In a namespace block an enum member's name is still the outer binding at run time.
const Up = "outer up";
namespace Direction { export const seen = Up; }
console.log(Direction.flip(Direction.Up), Direction.Left, typeof Direction.flip, Direction.seen);
