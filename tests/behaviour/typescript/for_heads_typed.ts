// check: types
// A `var` declared with a type stays where it is: a loop head's declaration takes no annotation.
function walk(o: Record<string, number>) {
  var v: number;
  for (v of [1, 2]) console.log("of", v);
  var k: string;
  for (k in o) console.log("in", k);
  var d!: string;
  for (d in o) console.log("definite", d);
  return [v, k, d];
}
console.log(walk({ a: 1, b: 2 }));
