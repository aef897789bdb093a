// Folds keep every function's and class's `name`: an anonymous function, arrow or class stays
// wrapped where unwrapping it would give it the name of its binding or property, and stays alone
// where wrapping it would take that name away. This holds with keepNames and without; what the
// settings decide is whether a name that nothing reads, or a renamed binding, keeps its own.

#include <gtest/gtest.h>

#include "minifier/compress_support.h"
#include "minifier/fold_table.h"

namespace velk {
namespace {

using testing::compress;
using testing::expect_rows;
using testing::FoldCase;

CompressSettings keeping(bool functions, bool classes) {
  CompressSettings settings = CompressSettings::defaults();
  settings.keep_function_names = functions;
  settings.keep_class_names = classes;
  return settings;
}

TEST(KeepNames, AnonymousFunctionsStayWrapped) {
  const FoldCase cases[] = {
      {"export var a=(0,function(){}),b=(1,2,()=>{}),c=(0,class{})",
       "export var a=(0,function(){}),b=(0,()=>{}),c=(0,class{});",
       "alone they would be named a, b and c"},
      {"export var a=!0&&function(){},b=function(){}||g,c=(()=>{})??g",
       "export var a=(0,function(){}),b=(0,function(){}),c=(0,(()=>{}));",
       "a decided logical operator"},
      {"export var a=!0?class{}:g,b=!1?g:function(){}",
       "export var a=(0,class{}),b=(0,function(){});", "a conditional with a known test"},
      {"export var a=[function(){}][0]", "export var a=[function(){}][0];", "read out of an array"},
      {"export function f(x){return x=x||function(){}}",
       "export function f(x){return x=x||function(){}}", "`x ||=` would name it x"},
      {"export function f(x,c){c?x=function(){}:x=g()}",
       "export function f(x,c){c?x=function(){}:x=g()}",
       "`x = c ? function(){} : ...` would not name it"},
      {"export function f(x){return x||(g(),x=function(){})}",
       "export function f(x){return x||(g(),x=function(){})}",
       "`x ||= (g(), function(){})` would not name it"},
  };
  for (const bool functions : {false, true}) {
    for (const bool classes : {false, true}) {
      expect_rows(cases, keeping(functions, classes));
    }
  }
}

// A name that nothing reads shows only in `name`: keepNames keeps it, and without it the name
// goes. A kept name leaves nothing to wrap.
TEST(KeepNames, UnreadNamesGoUnlessKept) {
  const char* source = "export var a=(0,function n(){}),b=(0,class m{})";
  EXPECT_EQ(compress(source, keeping(true, true)), "export var a=function n(){},b=class m{};");
  EXPECT_EQ(compress(source, keeping(true, false)), "export var a=function n(){},b=(0,class{});");
  EXPECT_EQ(compress(source, keeping(false, true)), "export var a=(0,function(){}),b=class m{};");
  EXPECT_EQ(compress("export var a=function n(){},b=class m{}", keeping(false, false)),
            "export var a=function(){},b=class{};");
}

}  // namespace
}  // namespace velk
