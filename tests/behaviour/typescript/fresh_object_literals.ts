// check: types
// An object literal read through a binding is not checked for excess properties; written where
// the read stood, it is (`take({ a: 1, b: 2 })` is an error when `take` wants `{ a: number }`).
function take(o: { a: number }) {
  return o.a;
}
function takeAll(list: { a: number }[]) {
  return list.length;
}
function direct() {
  const o = { a: 1, b: 2 };
  return take(o);
}
function inArray() {
  const list = [{ a: 1, b: 2 }];
  return takeAll(list);
}
function chosen(flag: boolean) {
  const o = flag ? { a: 1, b: 2 } : { a: 2 };
  return take(o);
}
function asserted() {
  const o = { a: 1, b: 2 }!;
  return take(o);
}
console.log(direct(), inArray(), chosen(true), chosen(false), asserted());
