// Property keys and member access.

#include <gtest/gtest.h>

#include "minifier/compress_support.h"

namespace velk {
namespace {

using testing::compress;
using testing::FoldCase;

TEST(PropertyKeys, KeysAndMemberAccess) {
  const FoldCase cases[] = {
      {"f({'a':x,['b']:y,'12':z,[1]:u})", "f({a:x,b:y,12:z,1:u});"},
      {"f({'-1':w,'a b':v,'01':t})", "f({\"-1\":w,\"a b\":v,\"01\":t});",
       "not an identifier name nor a non-negative canonical integer"},
      {"f({'constructor':g,'__proto__'(){}})", "f({constructor:g,__proto__(){}});"},
      {"f({'__proto__':x,['__proto__']:y})", "f({\"__proto__\":x,[\"__proto__\"]:y});",
       "__proto__: x would set the prototype"},
      {"export class A{['constructor'](){}static ['constructor'](){}}",
       "export class A{[\"constructor\"](){}static constructor(){}}",
       "a bare constructor would be the class's constructor"},
      {"class A{static ['prototype']=1;['prototype']=1;['constructor']=2}",
       "class A{static[\"prototype\"]=1;prototype=1;[\"constructor\"]=2}",
       "bare, these fields are syntax errors"},
      {"f(a['b'],a['-1'],a['5'],a?.['c'])", "f(a.b,a[-1],a[5],a?.c);"},
      {"f(a['01'],a[''],a['a b'],a?.['5'])", "f(a[`01`],a[``],a[`a b`],a?.[`5`]);",
       "no shorter spelling, or an optional numeric access"},
      {"a['b']=1;const{'c':d}=o;({'e':e}=o)", "a.b=1;const{c:d}=o;({e}=o);"},
  };
  for (const FoldCase& c : cases) {
    EXPECT_EQ(compress(c.source), c.expected) << c.source << (*c.reason ? " -- " : "") << c.reason;
  }
}

}  // namespace
}  // namespace velk
