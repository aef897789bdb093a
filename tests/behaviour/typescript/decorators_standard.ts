// Standard decorators on classes, methods, fields and accessors, also on an unused class.
const seen: string[] = [];
function log(value: any, context: { kind: string; name?: string | symbol }) {
  // A class name is left out: mangling renames local classes by design.
  seen.push(context.kind === "class" ? "class" : `${context.kind}:${String(context.name)}`);
  if (context.kind === "field") return (initial: number) => initial * 10;
}
function local() {
  @log class Unused {
    @log method() {}
    @log field = 1;
    @log accessor acc = 2;
  }
  @log class Used {
    @log field = 4;
  }
  return new Used().field;
}
console.log(local(), seen.join());
