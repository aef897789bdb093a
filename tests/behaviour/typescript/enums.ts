// Numeric, string, computed, mixed and const enums, reverse mapping and members used by members.
enum Color { Red, Green = 5, Blue }
enum Text { A = "a", B = "b" + "c", C = `t${1}` }
enum Mixed { One = 1, Two = One * 2, Three = Two + One, Str = "s".length }
enum Keys { "a-b" = -1, ["c"] = 2, d }
const enum Flags { None = 0, Read = 1 << 0, Write = 1 << 1, Both = Read | Write }
function pick(flags: Flags): string {
  return flags & Flags.Write ? "write" : "read";
}
console.log(Color.Red, Color.Green, Color.Blue, Color[6], Object.keys(Color).join());
console.log(Text.A, Text.B, Text.C, Object.values(Text).join());
console.log(Mixed.Two, Mixed.Three, Mixed.Str, Mixed[2]);
console.log(Keys["a-b"], Keys.c, Keys.d, Keys[-1]);
console.log(Flags.Both, pick(Flags.Read), pick(Flags.Both));
export { Color };
