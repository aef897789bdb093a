// New names of private class members, one map per class in tree order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mangle_support.h"

namespace velk::testing {
namespace {

// Each class's map as "old=new" pairs sorted by old name, classes separated by "|".
std::string private_maps(std::string_view source) {
  Mangled mangled(source, {}, kScript, minified_settings());
  std::string out;
  const PrivateNameMaps& maps = mangled.output->private_names;
  for (std::size_t c = 0; c < maps.size(); ++c) {
    std::vector<std::string> pairs;
    for (const auto& [from, to] : maps[c]) {
      pairs.push_back(std::string(from) + "=" + std::string(to));
    }
    std::sort(pairs.begin(), pairs.end());
    if (c > 0) out += "|";
    for (std::size_t i = 0; i < pairs.size(); ++i) out += (i ? "," : "") + pairs[i];
  }
  return out;
}

TEST(PrivateNames, PerClassMaps) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"class A{#a;#b;m(){}}", "a=e,b=t"},
      // The getter takes the counter 0, the setter 1 and gives `x` its name.
      {"class A{get #x(){}set #x(v){}#y}", "x=t,y=n"},
      // Nested classes continue after the private members of every class around them.
      {"class A{#a;#b;#c;m(){class B{#d;#e;m(){class C{#f}}}}}", "a=e,b=t,c=n|d=r,e=i|f=a"},
      // Unrelated classes use the same names; a class without private members has no map.
      {"class A{#x}class B{#y}class C{z}", "x=e|y=e|"},
      // A direct eval in a class body sees its private names, and those of the classes around
      // it: they keep them, and so do the classes inside, whose new names could shadow them.
      {"class A{#x;m(){eval('')}}class B{#y}", "|y=e"},
      {"class A{#x;m(){class B{#y;n(){eval('')}}}}", "|"},
      {"class A{#x;m(){eval('');class B{#y}}}", "|"},
      // An eval outside every class sees no private name.
      {"eval('');class A{#x}", "x=e"},
  };
  for (const auto& [source, expected] : cases) {
    EXPECT_EQ(private_maps(source), expected) << source;
  }
}

TEST(PrivateNames, PrintedNamesStayOnTheMinifyPipeline) {
  // The printer is given the mangled Scoping only, so private names print as written.
  EXPECT_EQ(mangle("class A{#a=1;m(b){return this.#a+b}}"), "class A{#a=1;m(e){return this.#a+e}}");
}

}  // namespace
}  // namespace velk::testing
