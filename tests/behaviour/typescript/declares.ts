// check: types
// Ambient declarations of every kind describe what exists elsewhere: references read the global.
declare const VERSION: string;
declare let __DEV__: boolean;
declare var counter: number;
declare function report(x: string): string;
declare class Widget { static kind: string }
declare enum Remote { A = 1 }
declare namespace Lib { const version: number; function f(): number; }
declare module "ambient-module" { export const x: number; }
declare global { var installed: boolean; }
(globalThis as any).VERSION = "1.2";
(globalThis as any).__DEV__ = true;
(globalThis as any).counter = 3;
(globalThis as any).report = (x: string) => `report ${x}`;
console.log(VERSION, counter, report("r"), typeof Widget === "undefined", typeof Lib);
if (__DEV__) console.log("dev");
namespace Inner {
  declare const k: number;
  export function read() { return typeof k; }
}
function scoped() {
  declare const local: number;
  return typeof local;
}
console.log(Inner.read(), scoped(), typeof installed, typeof Remote);
export {};
