// check: types
// A binding declared with a type gives its reads that type; its value in their place has its own
// (`{}` has no `hello`, `"fast"` is no `Mode` that compares with `"slow"`).
type Mode = "fast" | "slow" | "idle";
function lookup() {
  var dateMap: { [x: string]: Date } = {};
  var r: Date = dateMap["hello"];
  return r;
}
function modes(other: "slow" | "idle") {
  const mode: Mode = "fast";
  return [other === mode, other !== mode];
}
function counts() {
  const names: string[] = [];
  const list: number[] = names.map((s) => s.length);
  return list.concat([1]);
}
console.log(lookup(), modes("slow"), counts());
