// check: types
// A binding declared with a type gives its reads that type; its value in their place has its own
// (`{}` has no `hello`, `[]` holds nothing, `3` is no `1 | 2` to compare with).
function lookup() {
  var dateMap: { [x: string]: Date } = {};
  var r: Date = dateMap["hello"];
  return r;
}
function levels(other: 1 | 2) {
  const level: number = 3;
  return other === level;
}
function counts() {
  const names: string[] = [];
  const list: number[] = names.map((s) => s.length);
  return list.concat([1]);
}
console.log(lookup(), levels(2), counts());
