// An enum merged with a namespace that adds functions, and an enum used before its last block.
enum Direction { Up = 1, Down }
namespace Direction {
  export function flip(d: Direction): Direction {
    return d === Direction.Up ? Direction.Down : Direction.Up;
  }
}
enum Direction { Left = 10 }
console.log(Direction.flip(Direction.Up), Direction.Left, typeof Direction.flip);
