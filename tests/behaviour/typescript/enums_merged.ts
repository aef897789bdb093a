// Blocks of one enum: a later block sees the members of earlier ones ahead of outer bindings.
const A = 5;
const B = 50;
enum E { A = 1 }
enum E { B = A + 1, C = B * 10 }
function local() {
  const Low = 100;
  enum Level { Low = 1, High = 9 }
  enum Level { Mid = Low + 4 }
  return [Level.Mid, Level[5], Low];
}
console.log(E.A, E.B, E.C, A, B, local().join());
