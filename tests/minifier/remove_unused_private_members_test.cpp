// Removal of private class members that nothing in the class names, and of empty static blocks.

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "fold_table.h"

namespace velk {
namespace {

using testing::compress;
using testing::expect_module_folds;

// A private name can be used only inside the class body that declares it, so searching that body,
// nested classes included, settles whether a member is used. A nested class that declares the same
// name hides the outer one: in the row with `#p=2`, `o.#p` means the inner field and the outer
// `#p=1` goes.
TEST(RemoveUnusedPrivateMembers, Table) {
  // Being unnamed is not enough, since the initializer must also have no effect: `1`, `2` and an
  // arrow qualify, `f()` and `this.q` do not. The public field `[k]=2` stays because code outside
  // the class can read it. In the eval row the empty static block still goes, as it has nothing to
  // name.
  expect_module_folds({
      {"export class A{#a=1;#b(){}m(){return this.#a}}",
       "export class A{#a=1;m(){return this.#a}}"},
      {"export class A{#y;#z=2;static #s=()=>0;get #g(){return 1}set #g(v){}}", "export class A{}"},
      {"export class A{static{}static{f()}}", "export class A{static{f()}}"},
      {"export class A{#x=f();#w=this.q}", "export class A{#x=f();#w=this.q}",
       "the initializers call f and read a property"},
      {"export class A{#x=1;m(o){return #x in o}}", "export class A{#x=1;m(o){return#x in o}}",
       "#x in o names the field"},
      {"export class A{#p=1;m(){return class{g(o){return o.#p}}}}",
       "export class A{#p=1;m(){return class{g(o){return o.#p}}}}",
       "the inner class names the outer class's field"},
      {"export class A{#p=1;m(){return class{#p=2;g(o){return o.#p}}}}",
       "export class A{m(){return class{#p=2;g(o){return o.#p}}}}"},
      {"export class A{#p=1;m=()=>o=>o?.#p}", "export class A{#p=1;m=()=>o=>o?.#p}",
       "an arrow names the field"},
      {"export class A{#x=1;static{}m(){return eval('this.#x')}}",
       "export class A{#x=1;m(){return eval(`this.#x`)}}",
       "a direct eval can name any private member"},
      {"export class A{@d #x=1;@d #m(){}}", "export class A{@d #x=1;@d #m(){}}",
       "a decorator sees the member when the class is defined"},
      {"export class A{#a=1;[k]=2;b(){}}", "export class A{[k]=2;b(){}}"},
      {"export class A{#c=x;static #d=x}let x=1", "export class A{#c=x;static#d=x}let x=1;",
       "the initializers may read x before it is initialized"},
      {"export class A extends B{#m(){}#f;get #g(){return 1}static #s=1;static #t(){}}",
       "export class A extends B{#m(){}#f;get#g(){return 1}}",
       "super() may return an object that already holds the instance members: adding them again "
       "throws; static members are added once, to A"},
      {"export const C=class extends B{#m(){}}", "export const C=class extends B{#m(){}};",
       "the same for a class expression"},
  });
}

TEST(RemoveUnusedPrivateMembers, DeclarationsKeepPrivateMarkers) {
  // `#private` in a declaration makes the class's type nominal: it is the whole point there.
  for (std::string_view file : {"a.d.ts", "a.ts"}) {
    // The language follows from the file name. Both names are tried because `declare` makes the
    // class ambient in an ordinary source file too.
    const std::optional<SourceType> type = SourceType::from_file_name(file);
    // Dereferencing an empty optional is undefined behaviour, so the test stops here if the name
    // gives no type.
    ASSERT_TRUE(type.has_value()) << file;
    EXPECT_EQ(compress("export declare class A{#private;}", CompressSettings::defaults(), *type),
              "export declare class A{#private}")
        << file;
  }
}

}  // namespace
}  // namespace velk
