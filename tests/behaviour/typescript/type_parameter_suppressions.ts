// check: types
// A suppression comment before a type parameter covers that parameter's line: here it lets a
// variance annotation stand that the members do not hold.
interface Box<
  /** @ts-ignore variance the members do not hold */
  out T extends string,
  U,
> {
  set: (v: T) => void;
  u: U;
}
function make<
  // @ts-ignore a constraint that refers to itself
  T extends T,
>(v: string): string {
  return v;
}
const seen: string[] = [];
const box: Box<"a", number> = { set: (v) => { seen.push(v); }, u: 1 };
box.set("a");
console.log(seen.join(","), box.u, make("m"));
