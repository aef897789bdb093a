// check: types
// A const assertion takes only a literal: `true as const` keeps its `true`, which `!0` is not.
export class Flags {
  readonly any = true as const;
  readonly none = <const>false;
  readonly both = [true, false] as const;
}
const checked = true as const satisfies boolean;
const flags = new Flags();
const pair: readonly [true, false] = flags.both;
console.log(flags.any, flags.none, pair, checked);
