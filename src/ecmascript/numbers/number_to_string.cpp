/*
 * Turns doubles into the text JavaScript shows for them, using the fewest digits that still read
 * back as the same double. NaN, the infinities, zero, the sign and exact integers below 2^53 are
 * settled on short paths. Other values are split into f * 2^e, and the interval that rounds to
 * them is scaled by a cached power of ten until a short decimal inside it can be picked with
 * integer arithmetic. The digit count and the position of the decimal point then decide between
 * plain and exponent notation. No terminating zero byte is written anywhere.
 */
#include "ecmascript/numbers/number_to_string.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "allocator/fatal.h"

namespace velk {

namespace {

// The pair for n starts at offset 2 * n, so 42 is read from offset 84. Working in pairs halves the
// number of divisions the digit writers need.
constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Exactly eight digits of `v` (below 10^8), leading zeros included, two at a time.
void write_eight_digits(std::uint32_t v, char* out) {
  // Fills from the right and runs all four rounds even once `v` is zero, which is what produces
  // the leading zeros: 1234 writes "34", "12", "00", "00" and reads "00001234".
  for (int i = 6; i >= 0; i -= 2) {
    const std::uint32_t q = v / 100;
    std::memcpy(out + i, kTwoDigits + 2 * (v - q * 100), 2);
    v = q;
  }
}

// The decimal digits of `v` (below 10^17), most significant first.
char* write_u64(char* out, std::uint64_t v) {
  // Values below 10^8 take the variable-length writer, so they get no leading zeros.
  if (v < 100000000) return out + write_decimal_digits(static_cast<std::uint32_t>(v), out);
  // The bound of 10^17 keeps this upper part below 10^9, so the cast to 32 bits loses nothing.
  // 9007199254740991 splits into 90071992 and 54740991.
  out += write_decimal_digits(static_cast<std::uint32_t>(v / 100000000), out);
  // The lower part needs its zeros kept: for 100000005 the upper part is "1" and this must add
  // "00000005", not "5".
  write_eight_digits(static_cast<std::uint32_t>(v % 100000000), out);
  return out + 8;
}

}  // namespace

// Writes `value` without leading zeros and returns the number of bytes written, between 1 and 10.
// The length is not known until the last division, so the digits are built from the right in a
// local array and then copied to the front of `buffer`. The caller must provide room for the
// digits.
int write_decimal_digits(std::uint32_t value, char* buffer) {
  // Ten places are just enough for the largest 32-bit value, 4294967295, whose last pair lands at
  // index 0.
  char digits[10];
  int count = 0;
  while (value >= 100) {
    std::uint32_t q = value / 100;
    // `count` digits already sit at the end of the array, so the next pair starts at 8 - count.
    // For 305 this puts "05" at index 8 and leaves 3 for the code after the loop.
    std::memcpy(digits + 8 - count, kTwoDigits + 2 * (value - q * 100), 2);
    count += 2;
    value = q;
  }
  // One or two digits are left. A single digit must not go through the pair table, or 305 would
  // come out as "0305". Zero skips the loop and ends in the other branch, giving "0".
  if (value >= 10) {
    std::memcpy(digits + 8 - count, kTwoDigits + 2 * value, 2);
    count += 2;
  } else {
    digits[9 - count] = static_cast<char>('0' + value);
    ++count;
  }
  std::memcpy(buffer, digits + 10 - count, static_cast<std::size_t>(count));
  return count;
}

namespace {

// A 128-bit value in two halves, used both for the cached powers and for the parts of a 192-bit
// product that the search looks at.
struct Uint128 {
  std::uint64_t high;
  std::uint64_t low;
};

// The 128 most significant bits of 10^k for k from -292 to 326, rounded up where they are not
// exact: the powers the shortest-digit search multiplies by. Generated with exact integers:
// ceil(10^k * 2^(127 - floor(log2(10^k)))).
constexpr int kMinPowerOfTen = -292;
// The power 10^k is found at index k - kMinPowerOfTen, so the order must stay unbroken. Every
// entry is scaled to have its top bit set, which is why the shifts in `shortest_decimal` depend on
// the binary exponent of the power as well as on e. The powers from 10^0 to 10^55 fit in 128 bits
// and are exact; rounding up leaves the others too large by less than one unit in the last bit,
// and the integer tests further down are built around that small excess.
constexpr Uint128 kPowersOfTen[] = {
    {0xff77b1fcbebcdc4f, 0x25e8e89c13bb0f7b},  // 10^-292
    {0x9faacf3df73609b1, 0x77b191618c54e9ad},  // 10^-291
    {0xc795830d75038c1d, 0xd59df5b9ef6a2418},  // 10^-290
    {0xf97ae3d0d2446f25, 0x4b0573286b44ad1e},  // 10^-289
    {0x9becce62836ac577, 0x4ee367f9430aec33},  // 10^-288
    {0xc2e801fb244576d5, 0x229c41f793cda740},  // 10^-287
    {0xf3a20279ed56d48a, 0x6b43527578c11110},  // 10^-286
    {0x9845418c345644d6, 0x830a13896b78aaaa},  // 10^-285
    {0xbe5691ef416bd60c, 0x23cc986bc656d554},  // 10^-284
    {0xedec366b11c6cb8f, 0x2cbfbe86b7ec8aa9},  // 10^-283
    {0x94b3a202eb1c3f39, 0x7bf7d71432f3d6aa},  // 10^-282
    {0xb9e08a83a5e34f07, 0xdaf5ccd93fb0cc54},  // 10^-281
    {0xe858ad248f5c22c9, 0xd1b3400f8f9cff69},  // 10^-280
    {0x91376c36d99995be, 0x23100809b9c21fa2},  // 10^-279
    {0xb58547448ffffb2d, 0xabd40a0c2832a78b},  // 10^-278
    {0xe2e69915b3fff9f9, 0x16c90c8f323f516d},  // 10^-277
    {0x8dd01fad907ffc3b, 0xae3da7d97f6792e4},  // 10^-276
    {0xb1442798f49ffb4a, 0x99cd11cfdf41779d},  // 10^-275
    {0xdd95317f31c7fa1d, 0x40405643d711d584},  // 10^-274
    {0x8a7d3eef7f1cfc52, 0x482835ea666b2573},  // 10^-273
    {0xad1c8eab5ee43b66, 0xda3243650005eed0},  // 10^-272
    {0xd863b256369d4a40, 0x90bed43e40076a83},  // 10^-271
    {0x873e4f75e2224e68, 0x5a7744a6e804a292},  // 10^-270
    {0xa90de3535aaae202, 0x711515d0a205cb37},  // 10^-269
    {0xd3515c2831559a83, 0x0d5a5b44ca873e04},  // 10^-268
    {0x8412d9991ed58091, 0xe858790afe9486c3},  // 10^-267
    {0xa5178fff668ae0b6, 0x626e974dbe39a873},  // 10^-266
    {0xce5d73ff402d98e3, 0xfb0a3d212dc81290},  // 10^-265
    {0x80fa687f881c7f8e, 0x7ce66634bc9d0b9a},  // 10^-264
    {0xa139029f6a239f72, 0x1c1fffc1ebc44e81},  // 10^-263
    {0xc987434744ac874e, 0xa327ffb266b56221},  // 10^-262
    {0xfbe9141915d7a922, 0x4bf1ff9f0062baa9},  // 10^-261
    {0x9d71ac8fada6c9b5, 0x6f773fc3603db4aa},  // 10^-260
    {0xc4ce17b399107c22, 0xcb550fb4384d21d4},  // 10^-259
    {0xf6019da07f549b2b, 0x7e2a53a146606a49},  // 10^-258
    {0x99c102844f94e0fb, 0x2eda7444cbfc426e},  // 10^-257
    {0xc0314325637a1939, 0xfa911155fefb5309},  // 10^-256
    {0xf03d93eebc589f88, 0x793555ab7eba27cb},  // 10^-255
    {0x96267c7535b763b5, 0x4bc1558b2f3458df},  // 10^-254
    {0xbbb01b9283253ca2, 0x9eb1aaedfb016f17},  // 10^-253
    {0xea9c227723ee8bcb, 0x465e15a979c1cadd},  // 10^-252
    {0x92a1958a7675175f, 0x0bfacd89ec191eca},  // 10^-251
    {0xb749faed14125d36, 0xcef980ec671f667c},  // 10^-250
    {0xe51c79a85916f484, 0x82b7e12780e7401b},  // 10^-249
    {0x8f31cc0937ae58d2, 0xd1b2ecb8b0908811},  // 10^-248
    {0xb2fe3f0b8599ef07, 0x861fa7e6dcb4aa16},  // 10^-247
    {0xdfbdcece67006ac9, 0x67a791e093e1d49b},  // 10^-246
    {0x8bd6a141006042bd, 0xe0c8bb2c5c6d24e1},  // 10^-245
    {0xaecc49914078536d, 0x58fae9f773886e19},  // 10^-244
    {0xda7f5bf590966848, 0xaf39a475506a899f},  // 10^-243
    {0x888f99797a5e012d, 0x6d8406c952429604},  // 10^-242
    {0xaab37fd7d8f58178, 0xc8e5087ba6d33b84},  // 10^-241
    {0xd5605fcdcf32e1d6, 0xfb1e4a9a90880a65},  // 10^-240
    {0x855c3be0a17fcd26, 0x5cf2eea09a550680},  // 10^-239
    {0xa6b34ad8c9dfc06f, 0xf42faa48c0ea481f},  // 10^-238
    {0xd0601d8efc57b08b, 0xf13b94daf124da27},  // 10^-237
    {0x823c12795db6ce57, 0x76c53d08d6b70859},  // 10^-236
    {0xa2cb1717b52481ed, 0x54768c4b0c64ca6f},  // 10^-235
    {0xcb7ddcdda26da268, 0xa9942f5dcf7dfd0a},  // 10^-234
    {0xfe5d54150b090b02, 0xd3f93b35435d7c4d},  // 10^-233
    {0x9efa548d26e5a6e1, 0xc47bc5014a1a6db0},  // 10^-232
    {0xc6b8e9b0709f109a, 0x359ab6419ca1091c},  // 10^-231
    {0xf867241c8cc6d4c0, 0xc30163d203c94b63},  // 10^-230
    {0x9b407691d7fc44f8, 0x79e0de63425dcf1e},  // 10^-229
    {0xc21094364dfb5636, 0x985915fc12f542e5},  // 10^-228
    {0xf294b943e17a2bc4, 0x3e6f5b7b17b2939e},  // 10^-227
    {0x979cf3ca6cec5b5a, 0xa705992ceecf9c43},  // 10^-226
    {0xbd8430bd08277231, 0x50c6ff782a838354},  // 10^-225
    {0xece53cec4a314ebd, 0xa4f8bf5635246429},  // 10^-224
    {0x940f4613ae5ed136, 0x871b7795e136be9a},  // 10^-223
    {0xb913179899f68584, 0x28e2557b59846e40},  // 10^-222
    {0xe757dd7ec07426e5, 0x331aeada2fe589d0},  // 10^-221
    {0x9096ea6f3848984f, 0x3ff0d2c85def7622},  // 10^-220
    {0xb4bca50b065abe63, 0x0fed077a756b53aa},  // 10^-219
    {0xe1ebce4dc7f16dfb, 0xd3e8495912c62895},  // 10^-218
    {0x8d3360f09cf6e4bd, 0x64712dd7abbbd95d},  // 10^-217
    {0xb080392cc4349dec, 0xbd8d794d96aacfb4},  // 10^-216
    {0xdca04777f541c567, 0xecf0d7a0fc5583a1},  // 10^-215
    {0x89e42caaf9491b60, 0xf41686c49db57245},  // 10^-214
    {0xac5d37d5b79b6239, 0x311c2875c522ced6},  // 10^-213
    {0xd77485cb25823ac7, 0x7d633293366b828c},  // 10^-212
    {0x86a8d39ef77164bc, 0xae5dff9c02033198},  // 10^-211
    {0xa8530886b54dbdeb, 0xd9f57f830283fdfd},  // 10^-210
    {0xd267caa862a12d66, 0xd072df63c324fd7c},  // 10^-209
    {0x8380dea93da4bc60, 0x4247cb9e59f71e6e},  // 10^-208
    {0xa46116538d0deb78, 0x52d9be85f074e609},  // 10^-207
    {0xcd795be870516656, 0x67902e276c921f8c},  // 10^-206
    {0x806bd9714632dff6, 0x00ba1cd8a3db53b7},  // 10^-205
    {0xa086cfcd97bf97f3, 0x80e8a40eccd228a5},  // 10^-204
    {0xc8a883c0fdaf7df0, 0x6122cd128006b2ce},  // 10^-203
    {0xfad2a4b13d1b5d6c, 0x796b805720085f82},  // 10^-202
    {0x9cc3a6eec6311a63, 0xcbe3303674053bb1},  // 10^-201
    {0xc3f490aa77bd60fc, 0xbedbfc4411068a9d},  // 10^-200
    {0xf4f1b4d515acb93b, 0xee92fb5515482d45},  // 10^-199
    {0x991711052d8bf3c5, 0x751bdd152d4d1c4b},  // 10^-198
    {0xbf5cd54678eef0b6, 0xd262d45a78a0635e},  // 10^-197
    {0xef340a98172aace4, 0x86fb897116c87c35},  // 10^-196
    {0x9580869f0e7aac0e, 0xd45d35e6ae3d4da1},  // 10^-195
    {0xbae0a846d2195712, 0x8974836059cca10a},  // 10^-194
    {0xe998d258869facd7, 0x2bd1a438703fc94c},  // 10^-193
    {0x91ff83775423cc06, 0x7b6306a34627ddd0},  // 10^-192
    {0xb67f6455292cbf08, 0x1a3bc84c17b1d543},  // 10^-191
    {0xe41f3d6a7377eeca, 0x20caba5f1d9e4a94},  // 10^-190
    {0x8e938662882af53e, 0x547eb47b7282ee9d},  // 10^-189
    {0xb23867fb2a35b28d, 0xe99e619a4f23aa44},  // 10^-188
    {0xdec681f9f4c31f31, 0x6405fa00e2ec94d5},  // 10^-187
    {0x8b3c113c38f9f37e, 0xde83bc408dd3dd05},  // 10^-186
    {0xae0b158b4738705e, 0x9624ab50b148d446},  // 10^-185
    {0xd98ddaee19068c76, 0x3badd624dd9b0958},  // 10^-184
    {0x87f8a8d4cfa417c9, 0xe54ca5d70a80e5d7},  // 10^-183
    {0xa9f6d30a038d1dbc, 0x5e9fcf4ccd211f4d},  // 10^-182
    {0xd47487cc8470652b, 0x7647c32000696720},  // 10^-181
    {0x84c8d4dfd2c63f3b, 0x29ecd9f40041e074},  // 10^-180
    {0xa5fb0a17c777cf09, 0xf468107100525891},  // 10^-179
    {0xcf79cc9db955c2cc, 0x7182148d4066eeb5},  // 10^-178
    {0x81ac1fe293d599bf, 0xc6f14cd848405531},  // 10^-177
    {0xa21727db38cb002f, 0xb8ada00e5a506a7d},  // 10^-176
    {0xca9cf1d206fdc03b, 0xa6d90811f0e4851d},  // 10^-175
    {0xfd442e4688bd304a, 0x908f4a166d1da664},  // 10^-174
    {0x9e4a9cec15763e2e, 0x9a598e4e043287ff},  // 10^-173
    {0xc5dd44271ad3cdba, 0x40eff1e1853f29fe},  // 10^-172
    {0xf7549530e188c128, 0xd12bee59e68ef47d},  // 10^-171
    {0x9a94dd3e8cf578b9, 0x82bb74f8301958cf},  // 10^-170
    {0xc13a148e3032d6e7, 0xe36a52363c1faf02},  // 10^-169
    {0xf18899b1bc3f8ca1, 0xdc44e6c3cb279ac2},  // 10^-168
    {0x96f5600f15a7b7e5, 0x29ab103a5ef8c0ba},  // 10^-167
    {0xbcb2b812db11a5de, 0x7415d448f6b6f0e8},  // 10^-166
    {0xebdf661791d60f56, 0x111b495b3464ad22},  // 10^-165
    {0x936b9fcebb25c995, 0xcab10dd900beec35},  // 10^-164
    {0xb84687c269ef3bfb, 0x3d5d514f40eea743},  // 10^-163
    {0xe65829b3046b0afa, 0x0cb4a5a3112a5113},  // 10^-162
    {0x8ff71a0fe2c2e6dc, 0x47f0e785eaba72ac},  // 10^-161
    {0xb3f4e093db73a093, 0x59ed216765690f57},  // 10^-160
    {0xe0f218b8d25088b8, 0x306869c13ec3532d},  // 10^-159
    {0x8c974f7383725573, 0x1e414218c73a13fc},  // 10^-158
    {0xafbd2350644eeacf, 0xe5d1929ef90898fb},  // 10^-157
    {0xdbac6c247d62a583, 0xdf45f746b74abf3a},  // 10^-156
    {0x894bc396ce5da772, 0x6b8bba8c328eb784},  // 10^-155
    {0xab9eb47c81f5114f, 0x066ea92f3f326565},  // 10^-154
    {0xd686619ba27255a2, 0xc80a537b0efefebe},  // 10^-153
    {0x8613fd0145877585, 0xbd06742ce95f5f37},  // 10^-152
    {0xa798fc4196e952e7, 0x2c48113823b73705},  // 10^-151
    {0xd17f3b51fca3a7a0, 0xf75a15862ca504c6},  // 10^-150
    {0x82ef85133de648c4, 0x9a984d73dbe722fc},  // 10^-149
    {0xa3ab66580d5fdaf5, 0xc13e60d0d2e0ebbb},  // 10^-148
    {0xcc963fee10b7d1b3, 0x318df905079926a9},  // 10^-147
    {0xffbbcfe994e5c61f, 0xfdf17746497f7053},  // 10^-146
    {0x9fd561f1fd0f9bd3, 0xfeb6ea8bedefa634},  // 10^-145
    {0xc7caba6e7c5382c8, 0xfe64a52ee96b8fc1},  // 10^-144
    {0xf9bd690a1b68637b, 0x3dfdce7aa3c673b1},  // 10^-143
    {0x9c1661a651213e2d, 0x06bea10ca65c084f},  // 10^-142
    {0xc31bfa0fe5698db8, 0x486e494fcff30a63},  // 10^-141
    {0xf3e2f893dec3f126, 0x5a89dba3c3efccfb},  // 10^-140
    {0x986ddb5c6b3a76b7, 0xf89629465a75e01d},  // 10^-139
    {0xbe89523386091465, 0xf6bbb397f1135824},  // 10^-138
    {0xee2ba6c0678b597f, 0x746aa07ded582e2d},  // 10^-137
    {0x94db483840b717ef, 0xa8c2a44eb4571cdd},  // 10^-136
    {0xba121a4650e4ddeb, 0x92f34d62616ce414},  // 10^-135
    {0xe896a0d7e51e1566, 0x77b020baf9c81d18},  // 10^-134
    {0x915e2486ef32cd60, 0x0ace1474dc1d122f},  // 10^-133
    {0xb5b5ada8aaff80b8, 0x0d819992132456bb},  // 10^-132
    {0xe3231912d5bf60e6, 0x10e1fff697ed6c6a},  // 10^-131
    {0x8df5efabc5979c8f, 0xca8d3ffa1ef463c2},  // 10^-130
    {0xb1736b96b6fd83b3, 0xbd308ff8a6b17cb3},  // 10^-129
    {0xddd0467c64bce4a0, 0xac7cb3f6d05ddbdf},  // 10^-128
    {0x8aa22c0dbef60ee4, 0x6bcdf07a423aa96c},  // 10^-127
    {0xad4ab7112eb3929d, 0x86c16c98d2c953c7},  // 10^-126
    {0xd89d64d57a607744, 0xe871c7bf077ba8b8},  // 10^-125
    {0x87625f056c7c4a8b, 0x11471cd764ad4973},  // 10^-124
    {0xa93af6c6c79b5d2d, 0xd598e40d3dd89bd0},  // 10^-123
    {0xd389b47879823479, 0x4aff1d108d4ec2c4},  // 10^-122
    {0x843610cb4bf160cb, 0xcedf722a585139bb},  // 10^-121
    {0xa54394fe1eedb8fe, 0xc2974eb4ee658829},  // 10^-120
    {0xce947a3da6a9273e, 0x733d226229feea33},  // 10^-119
    {0x811ccc668829b887, 0x0806357d5a3f5260},  // 10^-118
    {0xa163ff802a3426a8, 0xca07c2dcb0cf26f8},  // 10^-117
    {0xc9bcff6034c13052, 0xfc89b393dd02f0b6},  // 10^-116
    {0xfc2c3f3841f17c67, 0xbbac2078d443ace3},  // 10^-115
    {0x9d9ba7832936edc0, 0xd54b944b84aa4c0e},  // 10^-114
    {0xc5029163f384a931, 0x0a9e795e65d4df12},  // 10^-113
    {0xf64335bcf065d37d, 0x4d4617b5ff4a16d6},  // 10^-112
    {0x99ea0196163fa42e, 0x504bced1bf8e4e46},  // 10^-111
    {0xc06481fb9bcf8d39, 0xe45ec2862f71e1d7},  // 10^-110
    {0xf07da27a82c37088, 0x5d767327bb4e5a4d},  // 10^-109
    {0x964e858c91ba2655, 0x3a6a07f8d510f870},  // 10^-108
    {0xbbe226efb628afea, 0x890489f70a55368c},  // 10^-107
    {0xeadab0aba3b2dbe5, 0x2b45ac74ccea842f},  // 10^-106
    {0x92c8ae6b464fc96f, 0x3b0b8bc90012929e},  // 10^-105
    {0xb77ada0617e3bbcb, 0x09ce6ebb40173745},  // 10^-104
    {0xe55990879ddcaabd, 0xcc420a6a101d0516},  // 10^-103
    {0x8f57fa54c2a9eab6, 0x9fa946824a12232e},  // 10^-102
    {0xb32df8e9f3546564, 0x47939822dc96abfa},  // 10^-101
    {0xdff9772470297ebd, 0x59787e2b93bc56f8},  // 10^-100
    {0x8bfbea76c619ef36, 0x57eb4edb3c55b65b},  // 10^-99
    {0xaefae51477a06b03, 0xede622920b6b23f2},  // 10^-98
    {0xdab99e59958885c4, 0xe95fab368e45ecee},  // 10^-97
    {0x88b402f7fd75539b, 0x11dbcb0218ebb415},  // 10^-96
    {0xaae103b5fcd2a881, 0xd652bdc29f26a11a},  // 10^-95
    {0xd59944a37c0752a2, 0x4be76d3346f04960},  // 10^-94
    {0x857fcae62d8493a5, 0x6f70a4400c562ddc},  // 10^-93
    {0xa6dfbd9fb8e5b88e, 0xcb4ccd500f6bb953},  // 10^-92
    {0xd097ad07a71f26b2, 0x7e2000a41346a7a8},  // 10^-91
    {0x825ecc24c873782f, 0x8ed400668c0c28c9},  // 10^-90
    {0xa2f67f2dfa90563b, 0x728900802f0f32fb},  // 10^-89
    {0xcbb41ef979346bca, 0x4f2b40a03ad2ffba},  // 10^-88
    {0xfea126b7d78186bc, 0xe2f610c84987bfa9},  // 10^-87
    {0x9f24b832e6b0f436, 0x0dd9ca7d2df4d7ca},  // 10^-86
    {0xc6ede63fa05d3143, 0x91503d1c79720dbc},  // 10^-85
    {0xf8a95fcf88747d94, 0x75a44c6397ce912b},  // 10^-84
    {0x9b69dbe1b548ce7c, 0xc986afbe3ee11abb},  // 10^-83
    {0xc24452da229b021b, 0xfbe85badce996169},  // 10^-82
    {0xf2d56790ab41c2a2, 0xfae27299423fb9c4},  // 10^-81
    {0x97c560ba6b0919a5, 0xdccd879fc967d41b},  // 10^-80
    {0xbdb6b8e905cb600f, 0x5400e987bbc1c921},  // 10^-79
    {0xed246723473e3813, 0x290123e9aab23b69},  // 10^-78
    {0x9436c0760c86e30b, 0xf9a0b6720aaf6522},  // 10^-77
    {0xb94470938fa89bce, 0xf808e40e8d5b3e6a},  // 10^-76
    {0xe7958cb87392c2c2, 0xb60b1d1230b20e05},  // 10^-75
    {0x90bd77f3483bb9b9, 0xb1c6f22b5e6f48c3},  // 10^-74
    {0xb4ecd5f01a4aa828, 0x1e38aeb6360b1af4},  // 10^-73
    {0xe2280b6c20dd5232, 0x25c6da63c38de1b1},  // 10^-72
    {0x8d590723948a535f, 0x579c487e5a38ad0f},  // 10^-71
    {0xb0af48ec79ace837, 0x2d835a9df0c6d852},  // 10^-70
    {0xdcdb1b2798182244, 0xf8e431456cf88e66},  // 10^-69
    {0x8a08f0f8bf0f156b, 0x1b8e9ecb641b5900},  // 10^-68
    {0xac8b2d36eed2dac5, 0xe272467e3d222f40},  // 10^-67
    {0xd7adf884aa879177, 0x5b0ed81dcc6abb10},  // 10^-66
    {0x86ccbb52ea94baea, 0x98e947129fc2b4ea},  // 10^-65
    {0xa87fea27a539e9a5, 0x3f2398d747b36225},  // 10^-64
    {0xd29fe4b18e88640e, 0x8eec7f0d19a03aae},  // 10^-63
    {0x83a3eeeef9153e89, 0x1953cf68300424ad},  // 10^-62
    {0xa48ceaaab75a8e2b, 0x5fa8c3423c052dd8},  // 10^-61
    {0xcdb02555653131b6, 0x3792f412cb06794e},  // 10^-60
    {0x808e17555f3ebf11, 0xe2bbd88bbee40bd1},  // 10^-59
    {0xa0b19d2ab70e6ed6, 0x5b6aceaeae9d0ec5},  // 10^-58
    {0xc8de047564d20a8b, 0xf245825a5a445276},  // 10^-57
    {0xfb158592be068d2e, 0xeed6e2f0f0d56713},  // 10^-56
    {0x9ced737bb6c4183d, 0x55464dd69685606c},  // 10^-55
    {0xc428d05aa4751e4c, 0xaa97e14c3c26b887},  // 10^-54
    {0xf53304714d9265df, 0xd53dd99f4b3066a9},  // 10^-53
    {0x993fe2c6d07b7fab, 0xe546a8038efe402a},  // 10^-52
    {0xbf8fdb78849a5f96, 0xde98520472bdd034},  // 10^-51
    {0xef73d256a5c0f77c, 0x963e66858f6d4441},  // 10^-50
    {0x95a8637627989aad, 0xdde7001379a44aa9},  // 10^-49
    {0xbb127c53b17ec159, 0x5560c018580d5d53},  // 10^-48
    {0xe9d71b689dde71af, 0xaab8f01e6e10b4a7},  // 10^-47
    {0x9226712162ab070d, 0xcab3961304ca70e9},  // 10^-46
    {0xb6b00d69bb55c8d1, 0x3d607b97c5fd0d23},  // 10^-45
    {0xe45c10c42a2b3b05, 0x8cb89a7db77c506b},  // 10^-44
    {0x8eb98a7a9a5b04e3, 0x77f3608e92adb243},  // 10^-43
    {0xb267ed1940f1c61c, 0x55f038b237591ed4},  // 10^-42
    {0xdf01e85f912e37a3, 0x6b6c46dec52f6689},  // 10^-41
    {0x8b61313bbabce2c6, 0x2323ac4b3b3da016},  // 10^-40
    {0xae397d8aa96c1b77, 0xabec975e0a0d081b},  // 10^-39
    {0xd9c7dced53c72255, 0x96e7bd358c904a22},  // 10^-38
    {0x881cea14545c7575, 0x7e50d64177da2e55},  // 10^-37
    {0xaa242499697392d2, 0xdde50bd1d5d0b9ea},  // 10^-36
    {0xd4ad2dbfc3d07787, 0x955e4ec64b44e865},  // 10^-35
    {0x84ec3c97da624ab4, 0xbd5af13bef0b113f},  // 10^-34
    {0xa6274bbdd0fadd61, 0xecb1ad8aeacdd58f},  // 10^-33
    {0xcfb11ead453994ba, 0x67de18eda5814af3},  // 10^-32
    {0x81ceb32c4b43fcf4, 0x80eacf948770ced8},  // 10^-31
    {0xa2425ff75e14fc31, 0xa1258379a94d028e},  // 10^-30
    {0xcad2f7f5359a3b3e, 0x096ee45813a04331},  // 10^-29
    {0xfd87b5f28300ca0d, 0x8bca9d6e188853fd},  // 10^-28
    {0x9e74d1b791e07e48, 0x775ea264cf55347e},  // 10^-27
    {0xc612062576589dda, 0x95364afe032a819e},  // 10^-26
    {0xf79687aed3eec551, 0x3a83ddbd83f52205},  // 10^-25
    {0x9abe14cd44753b52, 0xc4926a9672793543},  // 10^-24
    {0xc16d9a0095928a27, 0x75b7053c0f178294},  // 10^-23
    {0xf1c90080baf72cb1, 0x5324c68b12dd6339},  // 10^-22
    {0x971da05074da7bee, 0xd3f6fc16ebca5e04},  // 10^-21
    {0xbce5086492111aea, 0x88f4bb1ca6bcf585},  // 10^-20
    {0xec1e4a7db69561a5, 0x2b31e9e3d06c32e6},  // 10^-19
    {0x9392ee8e921d5d07, 0x3aff322e62439fd0},  // 10^-18
    {0xb877aa3236a4b449, 0x09befeb9fad487c3},  // 10^-17
    {0xe69594bec44de15b, 0x4c2ebe687989a9b4},  // 10^-16
    {0x901d7cf73ab0acd9, 0x0f9d37014bf60a11},  // 10^-15
    {0xb424dc35095cd80f, 0x538484c19ef38c95},  // 10^-14
    {0xe12e13424bb40e13, 0x2865a5f206b06fba},  // 10^-13
    {0x8cbccc096f5088cb, 0xf93f87b7442e45d4},  // 10^-12
    {0xafebff0bcb24aafe, 0xf78f69a51539d749},  // 10^-11
    {0xdbe6fecebdedd5be, 0xb573440e5a884d1c},  // 10^-10
    {0x89705f4136b4a597, 0x31680a88f8953031},  // 10^-9
    {0xabcc77118461cefc, 0xfdc20d2b36ba7c3e},  // 10^-8
    {0xd6bf94d5e57a42bc, 0x3d32907604691b4d},  // 10^-7
    {0x8637bd05af6c69b5, 0xa63f9a49c2c1b110},  // 10^-6
    {0xa7c5ac471b478423, 0x0fcf80dc33721d54},  // 10^-5
    {0xd1b71758e219652b, 0xd3c36113404ea4a9},  // 10^-4
    {0x83126e978d4fdf3b, 0x645a1cac083126ea},  // 10^-3
    {0xa3d70a3d70a3d70a, 0x3d70a3d70a3d70a4},  // 10^-2
    {0xcccccccccccccccc, 0xcccccccccccccccd},  // 10^-1
    {0x8000000000000000, 0x0000000000000000},  // 10^0
    {0xa000000000000000, 0x0000000000000000},  // 10^1
    {0xc800000000000000, 0x0000000000000000},  // 10^2
    {0xfa00000000000000, 0x0000000000000000},  // 10^3
    {0x9c40000000000000, 0x0000000000000000},  // 10^4
    {0xc350000000000000, 0x0000000000000000},  // 10^5
    {0xf424000000000000, 0x0000000000000000},  // 10^6
    {0x9896800000000000, 0x0000000000000000},  // 10^7
    {0xbebc200000000000, 0x0000000000000000},  // 10^8
    {0xee6b280000000000, 0x0000000000000000},  // 10^9
    {0x9502f90000000000, 0x0000000000000000},  // 10^10
    {0xba43b74000000000, 0x0000000000000000},  // 10^11
    {0xe8d4a51000000000, 0x0000000000000000},  // 10^12
    {0x9184e72a00000000, 0x0000000000000000},  // 10^13
    {0xb5e620f480000000, 0x0000000000000000},  // 10^14
    {0xe35fa931a0000000, 0x0000000000000000},  // 10^15
    {0x8e1bc9bf04000000, 0x0000000000000000},  // 10^16
    {0xb1a2bc2ec5000000, 0x0000000000000000},  // 10^17
    {0xde0b6b3a76400000, 0x0000000000000000},  // 10^18
    {0x8ac7230489e80000, 0x0000000000000000},  // 10^19
    {0xad78ebc5ac620000, 0x0000000000000000},  // 10^20
    {0xd8d726b7177a8000, 0x0000000000000000},  // 10^21
    {0x878678326eac9000, 0x0000000000000000},  // 10^22
    {0xa968163f0a57b400, 0x0000000000000000},  // 10^23
    {0xd3c21bcecceda100, 0x0000000000000000},  // 10^24
    {0x84595161401484a0, 0x0000000000000000},  // 10^25
    {0xa56fa5b99019a5c8, 0x0000000000000000},  // 10^26
    {0xcecb8f27f4200f3a, 0x0000000000000000},  // 10^27
    {0x813f3978f8940984, 0x4000000000000000},  // 10^28
    {0xa18f07d736b90be5, 0x5000000000000000},  // 10^29
    {0xc9f2c9cd04674ede, 0xa400000000000000},  // 10^30
    {0xfc6f7c4045812296, 0x4d00000000000000},  // 10^31
    {0x9dc5ada82b70b59d, 0xf020000000000000},  // 10^32
    {0xc5371912364ce305, 0x6c28000000000000},  // 10^33
    {0xf684df56c3e01bc6, 0xc732000000000000},  // 10^34
    {0x9a130b963a6c115c, 0x3c7f400000000000},  // 10^35
    {0xc097ce7bc90715b3, 0x4b9f100000000000},  // 10^36
    {0xf0bdc21abb48db20, 0x1e86d40000000000},  // 10^37
    {0x96769950b50d88f4, 0x1314448000000000},  // 10^38
    {0xbc143fa4e250eb31, 0x17d955a000000000},  // 10^39
    {0xeb194f8e1ae525fd, 0x5dcfab0800000000},  // 10^40
    {0x92efd1b8d0cf37be, 0x5aa1cae500000000},  // 10^41
    {0xb7abc627050305ad, 0xf14a3d9e40000000},  // 10^42
    {0xe596b7b0c643c719, 0x6d9ccd05d0000000},  // 10^43
    {0x8f7e32ce7bea5c6f, 0xe4820023a2000000},  // 10^44
    {0xb35dbf821ae4f38b, 0xdda2802c8a800000},  // 10^45
    {0xe0352f62a19e306e, 0xd50b2037ad200000},  // 10^46
    {0x8c213d9da502de45, 0x4526f422cc340000},  // 10^47
    {0xaf298d050e4395d6, 0x9670b12b7f410000},  // 10^48
    {0xdaf3f04651d47b4c, 0x3c0cdd765f114000},  // 10^49
    {0x88d8762bf324cd0f, 0xa5880a69fb6ac800},  // 10^50
    {0xab0e93b6efee0053, 0x8eea0d047a457a00},  // 10^51
    {0xd5d238a4abe98068, 0x72a4904598d6d880},  // 10^52
    {0x85a36366eb71f041, 0x47a6da2b7f864750},  // 10^53
    {0xa70c3c40a64e6c51, 0x999090b65f67d924},  // 10^54
    {0xd0cf4b50cfe20765, 0xfff4b4e3f741cf6d},  // 10^55
    {0x82818f1281ed449f, 0xbff8f10e7a8921a5},  // 10^56
    {0xa321f2d7226895c7, 0xaff72d52192b6a0e},  // 10^57
    {0xcbea6f8ceb02bb39, 0x9bf4f8a69f764491},  // 10^58
    {0xfee50b7025c36a08, 0x02f236d04753d5b5},  // 10^59
    {0x9f4f2726179a2245, 0x01d762422c946591},  // 10^60
    {0xc722f0ef9d80aad6, 0x424d3ad2b7b97ef6},  // 10^61
    {0xf8ebad2b84e0d58b, 0xd2e0898765a7deb3},  // 10^62
    {0x9b934c3b330c8577, 0x63cc55f49f88eb30},  // 10^63
    {0xc2781f49ffcfa6d5, 0x3cbf6b71c76b25fc},  // 10^64
    {0xf316271c7fc3908a, 0x8bef464e3945ef7b},  // 10^65
    {0x97edd871cfda3a56, 0x97758bf0e3cbb5ad},  // 10^66
    {0xbde94e8e43d0c8ec, 0x3d52eeed1cbea318},  // 10^67
    {0xed63a231d4c4fb27, 0x4ca7aaa863ee4bde},  // 10^68
    {0x945e455f24fb1cf8, 0x8fe8caa93e74ef6b},  // 10^69
    {0xb975d6b6ee39e436, 0xb3e2fd538e122b45},  // 10^70
    {0xe7d34c64a9c85d44, 0x60dbbca87196b617},  // 10^71
    {0x90e40fbeea1d3a4a, 0xbc8955e946fe31ce},  // 10^72
    {0xb51d13aea4a488dd, 0x6babab6398bdbe42},  // 10^73
    {0xe264589a4dcdab14, 0xc696963c7eed2dd2},  // 10^74
    {0x8d7eb76070a08aec, 0xfc1e1de5cf543ca3},  // 10^75
    {0xb0de65388cc8ada8, 0x3b25a55f43294bcc},  // 10^76
    {0xdd15fe86affad912, 0x49ef0eb713f39ebf},  // 10^77
    {0x8a2dbf142dfcc7ab, 0x6e3569326c784338},  // 10^78
    {0xacb92ed9397bf996, 0x49c2c37f07965405},  // 10^79
    {0xd7e77a8f87daf7fb, 0xdc33745ec97be907},  // 10^80
    {0x86f0ac99b4e8dafd, 0x69a028bb3ded71a4},  // 10^81
    {0xa8acd7c0222311bc, 0xc40832ea0d68ce0d},  // 10^82
    {0xd2d80db02aabd62b, 0xf50a3fa490c30191},  // 10^83
    {0x83c7088e1aab65db, 0x792667c6da79e0fb},  // 10^84
    {0xa4b8cab1a1563f52, 0x577001b891185939},  // 10^85
    {0xcde6fd5e09abcf26, 0xed4c0226b55e6f87},  // 10^86
    {0x80b05e5ac60b6178, 0x544f8158315b05b5},  // 10^87
    {0xa0dc75f1778e39d6, 0x696361ae3db1c722},  // 10^88
    {0xc913936dd571c84c, 0x03bc3a19cd1e38ea},  // 10^89
    {0xfb5878494ace3a5f, 0x04ab48a04065c724},  // 10^90
    {0x9d174b2dcec0e47b, 0x62eb0d64283f9c77},  // 10^91
    {0xc45d1df942711d9a, 0x3ba5d0bd324f8395},  // 10^92
    {0xf5746577930d6500, 0xca8f44ec7ee3647a},  // 10^93
    {0x9968bf6abbe85f20, 0x7e998b13cf4e1ecc},  // 10^94
    {0xbfc2ef456ae276e8, 0x9e3fedd8c321a67f},  // 10^95
    {0xefb3ab16c59b14a2, 0xc5cfe94ef3ea101f},  // 10^96
    {0x95d04aee3b80ece5, 0xbba1f1d158724a13},  // 10^97
    {0xbb445da9ca61281f, 0x2a8a6e45ae8edc98},  // 10^98
    {0xea1575143cf97226, 0xf52d09d71a3293be},  // 10^99
    {0x924d692ca61be758, 0x593c2626705f9c57},  // 10^100
    {0xb6e0c377cfa2e12e, 0x6f8b2fb00c77836d},  // 10^101
    {0xe498f455c38b997a, 0x0b6dfb9c0f956448},  // 10^102
    {0x8edf98b59a373fec, 0x4724bd4189bd5ead},  // 10^103
    {0xb2977ee300c50fe7, 0x58edec91ec2cb658},  // 10^104
    {0xdf3d5e9bc0f653e1, 0x2f2967b66737e3ee},  // 10^105
    {0x8b865b215899f46c, 0xbd79e0d20082ee75},  // 10^106
    {0xae67f1e9aec07187, 0xecd8590680a3aa12},  // 10^107
    {0xda01ee641a708de9, 0xe80e6f4820cc9496},  // 10^108
    {0x884134fe908658b2, 0x3109058d147fdcde},  // 10^109
    {0xaa51823e34a7eede, 0xbd4b46f0599fd416},  // 10^110
    {0xd4e5e2cdc1d1ea96, 0x6c9e18ac7007c91b},  // 10^111
    {0x850fadc09923329e, 0x03e2cf6bc604ddb1},  // 10^112
    {0xa6539930bf6bff45, 0x84db8346b786151d},  // 10^113
    {0xcfe87f7cef46ff16, 0xe612641865679a64},  // 10^114
    {0x81f14fae158c5f6e, 0x4fcb7e8f3f60c07f},  // 10^115
    {0xa26da3999aef7749, 0xe3be5e330f38f09e},  // 10^116
    {0xcb090c8001ab551c, 0x5cadf5bfd3072cc6},  // 10^117
    {0xfdcb4fa002162a63, 0x73d9732fc7c8f7f7},  // 10^118
    {0x9e9f11c4014dda7e, 0x2867e7fddcdd9afb},  // 10^119
    {0xc646d63501a1511d, 0xb281e1fd541501b9},  // 10^120
    {0xf7d88bc24209a565, 0x1f225a7ca91a4227},  // 10^121
    {0x9ae757596946075f, 0x3375788de9b06959},  // 10^122
    {0xc1a12d2fc3978937, 0x0052d6b1641c83af},  // 10^123
    {0xf209787bb47d6b84, 0xc0678c5dbd23a49b},  // 10^124
    {0x9745eb4d50ce6332, 0xf840b7ba963646e1},  // 10^125
    {0xbd176620a501fbff, 0xb650e5a93bc3d899},  // 10^126
    {0xec5d3fa8ce427aff, 0xa3e51f138ab4cebf},  // 10^127
    {0x93ba47c980e98cdf, 0xc66f336c36b10138},  // 10^128
    {0xb8a8d9bbe123f017, 0xb80b0047445d4185},  // 10^129
    {0xe6d3102ad96cec1d, 0xa60dc059157491e6},  // 10^130
    {0x9043ea1ac7e41392, 0x87c89837ad68db30},  // 10^131
    {0xb454e4a179dd1877, 0x29babe4598c311fc},  // 10^132
    {0xe16a1dc9d8545e94, 0xf4296dd6fef3d67b},  // 10^133
    {0x8ce2529e2734bb1d, 0x1899e4a65f58660d},  // 10^134
    {0xb01ae745b101e9e4, 0x5ec05dcff72e7f90},  // 10^135
    {0xdc21a1171d42645d, 0x76707543f4fa1f74},  // 10^136
    {0x899504ae72497eba, 0x6a06494a791c53a9},  // 10^137
    {0xabfa45da0edbde69, 0x0487db9d17636893},  // 10^138
    {0xd6f8d7509292d603, 0x45a9d2845d3c42b7},  // 10^139
    {0x865b86925b9bc5c2, 0x0b8a2392ba45a9b3},  // 10^140
    {0xa7f26836f282b732, 0x8e6cac7768d7141f},  // 10^141
    {0xd1ef0244af2364ff, 0x3207d795430cd927},  // 10^142
    {0x8335616aed761f1f, 0x7f44e6bd49e807b9},  // 10^143
    {0xa402b9c5a8d3a6e7, 0x5f16206c9c6209a7},  // 10^144
    {0xcd036837130890a1, 0x36dba887c37a8c10},  // 10^145
    {0x802221226be55a64, 0xc2494954da2c978a},  // 10^146
    {0xa02aa96b06deb0fd, 0xf2db9baa10b7bd6d},  // 10^147
    {0xc83553c5c8965d3d, 0x6f92829494e5acc8},  // 10^148
    {0xfa42a8b73abbf48c, 0xcb772339ba1f17fa},  // 10^149
    {0x9c69a97284b578d7, 0xff2a760414536efc},  // 10^150
    {0xc38413cf25e2d70d, 0xfef5138519684abb},  // 10^151
    {0xf46518c2ef5b8cd1, 0x7eb258665fc25d6a},  // 10^152
    {0x98bf2f79d5993802, 0xef2f773ffbd97a62},  // 10^153
    {0xbeeefb584aff8603, 0xaafb550ffacfd8fb},  // 10^154
    {0xeeaaba2e5dbf6784, 0x95ba2a53f983cf39},  // 10^155
    {0x952ab45cfa97a0b2, 0xdd945a747bf26184},  // 10^156
    {0xba756174393d88df, 0x94f971119aeef9e5},  // 10^157
    {0xe912b9d1478ceb17, 0x7a37cd5601aab85e},  // 10^158
    {0x91abb422ccb812ee, 0xac62e055c10ab33b},  // 10^159
    {0xb616a12b7fe617aa, 0x577b986b314d600a},  // 10^160
    {0xe39c49765fdf9d94, 0xed5a7e85fda0b80c},  // 10^161
    {0x8e41ade9fbebc27d, 0x14588f13be847308},  // 10^162
    {0xb1d219647ae6b31c, 0x596eb2d8ae258fc9},  // 10^163
    {0xde469fbd99a05fe3, 0x6fca5f8ed9aef3bc},  // 10^164
    {0x8aec23d680043bee, 0x25de7bb9480d5855},  // 10^165
    {0xada72ccc20054ae9, 0xaf561aa79a10ae6b},  // 10^166
    {0xd910f7ff28069da4, 0x1b2ba1518094da05},  // 10^167
    {0x87aa9aff79042286, 0x90fb44d2f05d0843},  // 10^168
    {0xa99541bf57452b28, 0x353a1607ac744a54},  // 10^169
    {0xd3fa922f2d1675f2, 0x42889b8997915ce9},  // 10^170
    {0x847c9b5d7c2e09b7, 0x69956135febada12},  // 10^171
    {0xa59bc234db398c25, 0x43fab9837e699096},  // 10^172
    {0xcf02b2c21207ef2e, 0x94f967e45e03f4bc},  // 10^173
    {0x8161afb94b44f57d, 0x1d1be0eebac278f6},  // 10^174
    {0xa1ba1ba79e1632dc, 0x6462d92a69731733},  // 10^175
    {0xca28a291859bbf93, 0x7d7b8f7503cfdcff},  // 10^176
    {0xfcb2cb35e702af78, 0x5cda735244c3d43f},  // 10^177
    {0x9defbf01b061adab, 0x3a0888136afa64a8},  // 10^178
    {0xc56baec21c7a1916, 0x088aaa1845b8fdd1},  // 10^179
    {0xf6c69a72a3989f5b, 0x8aad549e57273d46},  // 10^180
    {0x9a3c2087a63f6399, 0x36ac54e2f678864c},  // 10^181
    {0xc0cb28a98fcf3c7f, 0x84576a1bb416a7de},  // 10^182
    {0xf0fdf2d3f3c30b9f, 0x656d44a2a11c51d6},  // 10^183
    {0x969eb7c47859e743, 0x9f644ae5a4b1b326},  // 10^184
    {0xbc4665b596706114, 0x873d5d9f0dde1fef},  // 10^185
    {0xeb57ff22fc0c7959, 0xa90cb506d155a7eb},  // 10^186
    {0x9316ff75dd87cbd8, 0x09a7f12442d588f3},  // 10^187
    {0xb7dcbf5354e9bece, 0x0c11ed6d538aeb30},  // 10^188
    {0xe5d3ef282a242e81, 0x8f1668c8a86da5fb},  // 10^189
    {0x8fa475791a569d10, 0xf96e017d694487bd},  // 10^190
    {0xb38d92d760ec4455, 0x37c981dcc395a9ad},  // 10^191
    {0xe070f78d3927556a, 0x85bbe253f47b1418},  // 10^192
    {0x8c469ab843b89562, 0x93956d7478ccec8f},  // 10^193
    {0xaf58416654a6babb, 0x387ac8d1970027b3},  // 10^194
    {0xdb2e51bfe9d0696a, 0x06997b05fcc0319f},  // 10^195
    {0x88fcf317f22241e2, 0x441fece3bdf81f04},  // 10^196
    {0xab3c2fddeeaad25a, 0xd527e81cad7626c4},  // 10^197
    {0xd60b3bd56a5586f1, 0x8a71e223d8d3b075},  // 10^198
    {0x85c7056562757456, 0xf6872d5667844e4a},  // 10^199
    {0xa738c6bebb12d16c, 0xb428f8ac016561dc},  // 10^200
    {0xd106f86e69d785c7, 0xe13336d701beba53},  // 10^201
    {0x82a45b450226b39c, 0xecc0024661173474},  // 10^202
    {0xa34d721642b06084, 0x27f002d7f95d0191},  // 10^203
    {0xcc20ce9bd35c78a5, 0x31ec038df7b441f5},  // 10^204
    {0xff290242c83396ce, 0x7e67047175a15272},  // 10^205
    {0x9f79a169bd203e41, 0x0f0062c6e984d387},  // 10^206
    {0xc75809c42c684dd1, 0x52c07b78a3e60869},  // 10^207
    {0xf92e0c3537826145, 0xa7709a56ccdf8a83},  // 10^208
    {0x9bbcc7a142b17ccb, 0x88a66076400bb692},  // 10^209
    {0xc2abf989935ddbfe, 0x6acff893d00ea436},  // 10^210
    {0xf356f7ebf83552fe, 0x0583f6b8c4124d44},  // 10^211
    {0x98165af37b2153de, 0xc3727a337a8b704b},  // 10^212
    {0xbe1bf1b059e9a8d6, 0x744f18c0592e4c5d},  // 10^213
    {0xeda2ee1c7064130c, 0x1162def06f79df74},  // 10^214
    {0x9485d4d1c63e8be7, 0x8addcb5645ac2ba9},  // 10^215
    {0xb9a74a0637ce2ee1, 0x6d953e2bd7173693},  // 10^216
    {0xe8111c87c5c1ba99, 0xc8fa8db6ccdd0438},  // 10^217
    {0x910ab1d4db9914a0, 0x1d9c9892400a22a3},  // 10^218
    {0xb54d5e4a127f59c8, 0x2503beb6d00cab4c},  // 10^219
    {0xe2a0b5dc971f303a, 0x2e44ae64840fd61e},  // 10^220
    {0x8da471a9de737e24, 0x5ceaecfed289e5d3},  // 10^221
    {0xb10d8e1456105dad, 0x7425a83e872c5f48},  // 10^222
    {0xdd50f1996b947518, 0xd12f124e28f7771a},  // 10^223
    {0x8a5296ffe33cc92f, 0x82bd6b70d99aaa70},  // 10^224
    {0xace73cbfdc0bfb7b, 0x636cc64d1001550c},  // 10^225
    {0xd8210befd30efa5a, 0x3c47f7e05401aa4f},  // 10^226
    {0x8714a775e3e95c78, 0x65acfaec34810a72},  // 10^227
    {0xa8d9d1535ce3b396, 0x7f1839a741a14d0e},  // 10^228
    {0xd31045a8341ca07c, 0x1ede48111209a051},  // 10^229
    {0x83ea2b892091e44d, 0x934aed0aab460433},  // 10^230
    {0xa4e4b66b68b65d60, 0xf81da84d56178540},  // 10^231
    {0xce1de40642e3f4b9, 0x36251260ab9d668f},  // 10^232
    {0x80d2ae83e9ce78f3, 0xc1d72b7c6b42601a},  // 10^233
    {0xa1075a24e4421730, 0xb24cf65b8612f820},  // 10^234
    {0xc94930ae1d529cfc, 0xdee033f26797b628},  // 10^235
    {0xfb9b7cd9a4a7443c, 0x169840ef017da3b2},  // 10^236
    {0x9d412e0806e88aa5, 0x8e1f289560ee864f},  // 10^237
    {0xc491798a08a2ad4e, 0xf1a6f2bab92a27e3},  // 10^238
    {0xf5b5d7ec8acb58a2, 0xae10af696774b1dc},  // 10^239
    {0x9991a6f3d6bf1765, 0xacca6da1e0a8ef2a},  // 10^240
    {0xbff610b0cc6edd3f, 0x17fd090a58d32af4},  // 10^241
    {0xeff394dcff8a948e, 0xddfc4b4cef07f5b1},  // 10^242
    {0x95f83d0a1fb69cd9, 0x4abdaf101564f98f},  // 10^243
    {0xbb764c4ca7a4440f, 0x9d6d1ad41abe37f2},  // 10^244
    {0xea53df5fd18d5513, 0x84c86189216dc5ee},  // 10^245
    {0x92746b9be2f8552c, 0x32fd3cf5b4e49bb5},  // 10^246
    {0xb7118682dbb66a77, 0x3fbc8c33221dc2a2},  // 10^247
    {0xe4d5e82392a40515, 0x0fabaf3feaa5334b},  // 10^248
    {0x8f05b1163ba6832d, 0x29cb4d87f2a7400f},  // 10^249
    {0xb2c71d5bca9023f8, 0x743e20e9ef511013},  // 10^250
    {0xdf78e4b2bd342cf6, 0x914da9246b255417},  // 10^251
    {0x8bab8eefb6409c1a, 0x1ad089b6c2f7548f},  // 10^252
    {0xae9672aba3d0c320, 0xa184ac2473b529b2},  // 10^253
    {0xda3c0f568cc4f3e8, 0xc9e5d72d90a2741f},  // 10^254
    {0x8865899617fb1871, 0x7e2fa67c7a658893},  // 10^255
    {0xaa7eebfb9df9de8d, 0xddbb901b98feeab8},  // 10^256
    {0xd51ea6fa85785631, 0x552a74227f3ea566},  // 10^257
    {0x8533285c936b35de, 0xd53a88958f872760},  // 10^258
    {0xa67ff273b8460356, 0x8a892abaf368f138},  // 10^259
    {0xd01fef10a657842c, 0x2d2b7569b0432d86},  // 10^260
    {0x8213f56a67f6b29b, 0x9c3b29620e29fc74},  // 10^261
    {0xa298f2c501f45f42, 0x8349f3ba91b47b90},  // 10^262
    {0xcb3f2f7642717713, 0x241c70a936219a74},  // 10^263
    {0xfe0efb53d30dd4d7, 0xed238cd383aa0111},  // 10^264
    {0x9ec95d1463e8a506, 0xf4363804324a40ab},  // 10^265
    {0xc67bb4597ce2ce48, 0xb143c6053edcd0d6},  // 10^266
    {0xf81aa16fdc1b81da, 0xdd94b7868e94050b},  // 10^267
    {0x9b10a4e5e9913128, 0xca7cf2b4191c8327},  // 10^268
    {0xc1d4ce1f63f57d72, 0xfd1c2f611f63a3f1},  // 10^269
    {0xf24a01a73cf2dccf, 0xbc633b39673c8ced},  // 10^270
    {0x976e41088617ca01, 0xd5be0503e085d814},  // 10^271
    {0xbd49d14aa79dbc82, 0x4b2d8644d8a74e19},  // 10^272
    {0xec9c459d51852ba2, 0xddf8e7d60ed1219f},  // 10^273
    {0x93e1ab8252f33b45, 0xcabb90e5c942b504},  // 10^274
    {0xb8da1662e7b00a17, 0x3d6a751f3b936244},  // 10^275
    {0xe7109bfba19c0c9d, 0x0cc512670a783ad5},  // 10^276
    {0x906a617d450187e2, 0x27fb2b80668b24c6},  // 10^277
    {0xb484f9dc9641e9da, 0xb1f9f660802dedf7},  // 10^278
    {0xe1a63853bbd26451, 0x5e7873f8a0396974},  // 10^279
    {0x8d07e33455637eb2, 0xdb0b487b6423e1e9},  // 10^280
    {0xb049dc016abc5e5f, 0x91ce1a9a3d2cda63},  // 10^281
    {0xdc5c5301c56b75f7, 0x7641a140cc7810fc},  // 10^282
    {0x89b9b3e11b6329ba, 0xa9e904c87fcb0a9e},  // 10^283
    {0xac2820d9623bf429, 0x546345fa9fbdcd45},  // 10^284
    {0xd732290fbacaf133, 0xa97c177947ad4096},  // 10^285
    {0x867f59a9d4bed6c0, 0x49ed8eabcccc485e},  // 10^286
    {0xa81f301449ee8c70, 0x5c68f256bfff5a75},  // 10^287
    {0xd226fc195c6a2f8c, 0x73832eec6fff3112},  // 10^288
    {0x83585d8fd9c25db7, 0xc831fd53c5ff7eac},  // 10^289
    {0xa42e74f3d032f525, 0xba3e7ca8b77f5e56},  // 10^290
    {0xcd3a1230c43fb26f, 0x28ce1bd2e55f35ec},  // 10^291
    {0x80444b5e7aa7cf85, 0x7980d163cf5b81b4},  // 10^292
    {0xa0555e361951c366, 0xd7e105bcc3326220},  // 10^293
    {0xc86ab5c39fa63440, 0x8dd9472bf3fefaa8},  // 10^294
    {0xfa856334878fc150, 0xb14f98f6f0feb952},  // 10^295
    {0x9c935e00d4b9d8d2, 0x6ed1bf9a569f33d4},  // 10^296
    {0xc3b8358109e84f07, 0x0a862f80ec4700c9},  // 10^297
    {0xf4a642e14c6262c8, 0xcd27bb612758c0fb},  // 10^298
    {0x98e7e9cccfbd7dbd, 0x8038d51cb897789d},  // 10^299
    {0xbf21e44003acdd2c, 0xe0470a63e6bd56c4},  // 10^300
    {0xeeea5d5004981478, 0x1858ccfce06cac75},  // 10^301
    {0x95527a5202df0ccb, 0x0f37801e0c43ebc9},  // 10^302
    {0xbaa718e68396cffd, 0xd30560258f54e6bb},  // 10^303
    {0xe950df20247c83fd, 0x47c6b82ef32a206a},  // 10^304
    {0x91d28b7416cdd27e, 0x4cdc331d57fa5442},  // 10^305
    {0xb6472e511c81471d, 0xe0133fe4adf8e953},  // 10^306
    {0xe3d8f9e563a198e5, 0x58180fddd97723a7},  // 10^307
    {0x8e679c2f5e44ff8f, 0x570f09eaa7ea7649},  // 10^308
    {0xb201833b35d63f73, 0x2cd2cc6551e513db},  // 10^309
    {0xde81e40a034bcf4f, 0xf8077f7ea65e58d2},  // 10^310
    {0x8b112e86420f6191, 0xfb04afaf27faf783},  // 10^311
    {0xadd57a27d29339f6, 0x79c5db9af1f9b564},  // 10^312
    {0xd94ad8b1c7380874, 0x18375281ae7822bd},  // 10^313
    {0x87cec76f1c830548, 0x8f2293910d0b15b6},  // 10^314
    {0xa9c2794ae3a3c69a, 0xb2eb3875504ddb23},  // 10^315
    {0xd433179d9c8cb841, 0x5fa60692a46151ec},  // 10^316
    {0x849feec281d7f328, 0xdbc7c41ba6bcd334},  // 10^317
    {0xa5c7ea73224deff3, 0x12b9b522906c0801},  // 10^318
    {0xcf39e50feae16bef, 0xd768226b34870a01},  // 10^319
    {0x81842f29f2cce375, 0xe6a1158300d46641},  // 10^320
    {0xa1e53af46f801c53, 0x60495ae3c1097fd1},  // 10^321
    {0xca5e89b18b602368, 0x385bb19cb14bdfc5},  // 10^322
    {0xfcf62c1dee382c42, 0x46729e03dd9ed7b6},  // 10^323
    {0x9e19db92b4e31ba9, 0x6c07a2c26a8346d2},  // 10^324
    {0xc5a05277621be293, 0xc7098b7305241886},  // 10^325
    {0xf70867153aa2db38, 0xb8cbee4fc66d1ea8},  // 10^326
};
// From -292 to 326 there are 292 + 1 + 326 = 619 powers. Both ends are needed: the largest
// exponent, e = 971, reaches 10^-292 in the shorter-interval branch, and the subnormal exponent
// -1074 reaches 10^326 in the other. A lost or doubled row would shift all later lookups, and this
// catches a wrong count.
static_assert(sizeof(kPowersOfTen) / sizeof(kPowersOfTen[0]) == 619);

using u128 = unsigned __int128;

// floor(e * log10(2)), floor(log2(10^k)) and floor(e * log10(2) - log10(4/3)) in their ranges.
constexpr int floor_log10_pow2(int e) { return (e * 1262611) >> 22; }
// Like its neighbours, this multiplies by a fixed-point approximation of the logarithm and relies
// on the right shift rounding towards minus infinity for negative input. A division would round
// towards zero and pick the wrong power for small numbers. For k = 19 it gives 63, since 10^19
// lies between 2^63 and 2^64. The products stay within 32 bits for the exponents of a double.
constexpr int floor_log2_pow10(int k) { return (k * 1741647) >> 19; }
// This is the floor of log10(3/4 * 2^e), where 3/4 * 2^e is the width of the interval around a
// power of two: half a unit above and a quarter below. For e = -53 it gives -17.
constexpr int floor_log10_pow2_minus_log10_4_over_3(int e) { return (e * 1262611 - 524031) >> 22; }

// The upper 128 bits of the 192-bit product x * cache.
Uint128 mul192_upper128(std::uint64_t x, Uint128 cache) {
  // The sum cannot overflow: the product of two 64-bit values leaves room for another 64-bit value
  // on top. The lowest 64 bits of the full product are dropped, and with them the excess from a
  // rounded-up cache entry.
  u128 high = static_cast<u128>(x) * cache.high;
  high += (static_cast<u128>(x) * cache.low) >> 64;
  return {static_cast<std::uint64_t>(high >> 64), static_cast<std::uint64_t>(high)};
}

// The lower 128 bits of the 192-bit product x * cache.
Uint128 mul192_lower128(std::uint64_t x, Uint128 cache) {
  // Wrapping is intended here and in the addition below. Whatever goes past 64 bits belongs to the
  // top part of the 192-bit product, which this function leaves out.
  const std::uint64_t high = x * cache.high;
  const u128 high_low = static_cast<u128>(x) * cache.low;
  return {high + static_cast<std::uint64_t>(high_low >> 64), static_cast<std::uint64_t>(high_low)};
}

// What the search needs to know about a scaled number without its full value: whether its integer
// part is odd, and whether it has no fraction.
struct MulParity {
  bool parity;
  bool is_integer;
};

// Examines two_f * 2^(e-1) * 10^k, which is the scaled value of an interval end or of the centre,
// depending on `two_f`. The integer part starts at bit 128 - beta of the 192-bit product, so the
// lower 128 bits hold its last bit and the whole fraction. `beta` must be from 1 to 63, or the
// shifts by 64 - beta are undefined; the caller's values run from 6 to 9.
MulParity mul_parity(std::uint64_t two_f, Uint128 cache, int beta) {
  const Uint128 r = mul192_lower128(two_f, cache);
  // Only the 64 bits right below the integer part are tested for zero. The bits under them are
  // ignored because a rounded-up cache entry can leave a small excess there, below 2^54 for the
  // factors used here, and that would make a true integer look like a fraction.
  return {((r.high >> (64 - beta)) & 1) != 0, ((r.high << beta) | (r.low >> (64 - beta))) == 0};
}

// Stands for significand * 10^exponent. The significand may still end in zeros, which
// `shortest_decimal_digits` removes.
struct Decimal {
  std::uint64_t significand;
  int exponent;
};

// The shortest decimal in the rounding interval of f * 2^e, nearest to it, even on exact ties
// (the Dragonbox search with two extra digits: multiply by a cached power of ten, try the
// interval's digits at 10^3 and fall back to 10^2).
Decimal shortest_decimal(std::uint64_t f, int e, bool shorter_interval) {
  // A decimal exactly on an end of the interval reads back as this number only if ties go to it,
  // so the ends count only for an even `f`.
  const bool closed = f % 2 == 0;  // round-to-nearest-even accepts both ends of an even one
  // Taken for powers of two, where f is 2^52 and the interval reaches a quarter unit down but half
  // a unit up. Since f is fixed, the ends and the centre come from the cached power by shifts
  // alone, with no multiplication.
  if (shorter_interval) {
    // This scale makes the interval at least 1 and less than 10 wide, so it is wide enough to hold
    // an integer and can hold at most one multiple of ten, apart from its very ends.
    const int minus_k = floor_log10_pow2_minus_log10_4_over_3(e);
    // From 0 to 3 in this branch, which keeps the shift counts below between 7 and 11.
    const int beta = e + floor_log2_pow10(-minus_k);
    const Uint128 cache = kPowersOfTen[-minus_k - kMinPowerOfTen];
    // The scaled number is cache.high >> (11 - beta). Taking off 2^-54 of it moves a quarter unit
    // down, because 2^52 / 2^54 is 1/4; adding 2^-53 of it in the next line moves half a unit up.
    // The shift rounds down, so `xi` still has to be raised to the first integer inside the
    // interval.
    std::uint64_t xi = (cache.high - (cache.high >> 54)) >> (11 - beta);
    const std::uint64_t zi = (cache.high + (cache.high >> 53)) >> (11 - beta);
    // The lower end is an integer only for e of 2 and 3.
    if (!(e >= 2 && e <= 3)) ++xi;
    // A multiple of ten inside the interval saves a digit. For 0.5, e is -53 and the scale is
    // 10^17, so the ends become 49999999999999998 and 50000000000000005. Dividing the upper one by
    // 10 gives 5000000000000000, and ten times that is not below the lower end, so the result is
    // 5000000000000000 * 10^-16.
    std::uint64_t significand = zi / 10;
    if (significand * 10 >= xi) return {significand, minus_k + 1};
    // No shorter candidate exists, so the centre is rounded to the nearest integer. The shift
    // keeps one extra bit, giving twice the centre, and adding one before halving rounds a half
    // upwards.
    significand = ((cache.high >> (10 - beta)) + 1) / 2;
    // At this exponent the number is 2^-25, whose scaled centre is 29802322387695312.5. Rounding
    // gives ...313, which is odd, so it steps back to ...312 and the text becomes
    // 2.9802322387695312e-8.
    if (significand % 2 != 0 && e == -77) {
      --significand;  // a tie, to even
    } else if (significand < xi) {
      // The lower side is only half as wide as the upper, so the nearest integer can fall just
      // below the interval. The next one up is then inside it.
      ++significand;
    }
    return {significand, minus_k};
  }
  // The scale below keeps the interval between 100 and 1000 wide. A multiple of 1000 may lie in
  // it, at most one apart from the ends, and a multiple of 100 can be found whenever that fails.
  constexpr std::uint32_t kBigDivisor = 1000;
  constexpr std::uint32_t kSmallDivisor = 100;
  // Subtracting 2 makes 10^k * 2^e, with k = -minus_k, at least 100 and below 1000. For 0.1, e is
  // -56, so minus_k is -19 and one unit of the double is about 138.8 after scaling.
  const int minus_k = floor_log10_pow2(e) - 2;
  const Uint128 cache = kPowersOfTen[-minus_k - kMinPowerOfTen];
  // From 6 to 9 in this branch, since it is the floor of the base-2 logarithm of a width between
  // 100 and 1000.
  const int beta = e + floor_log2_pow10(-minus_k);
  // Doubling turns the ends f - 1/2 and f + 1/2 into the whole numbers 2f - 1 and 2f + 1, so no
  // halves have to be represented.
  const std::uint64_t two_f = f * 2;
  // The integer part of the scaled interval width, from 100 to 999.
  const auto deltai = static_cast<std::uint32_t>(cache.high >> (63 - beta));
  // `z` is the scaled upper end, with its integer part in `high` and its fraction in `low`. The
  // shifted factor fits in 64 bits: 2f + 1 is below 2^54 and beta is at most 9, so it stays below
  // 2^63. That bound also keeps the excess of a rounded-up cache entry inside the 64 bits that are
  // dropped, so it cannot spoil the integer test on the next line.
  const Uint128 z = mul192_upper128((two_f | 1) << beta, cache);
  const bool z_is_integer = z.low == 0;
  // Rounds the upper end down to a multiple of 1000. `r` is how far that candidate lies below the
  // end, and comparing it with the width tells whether the candidate is still inside the interval.
  std::uint64_t significand = z.high / kBigDivisor;
  auto r = static_cast<std::uint32_t>(z.high - kBigDivisor * significand);
  bool small_divisor_case = false;
  // For 0.1 the scaled upper end is 1000000000000000124 and a fraction. That gives significand
  // 1000000000000000 and r = 124, below the width of 138, so the candidate holds and the result is
  // 10^15 * 10^-16.
  if (r < deltai) {
    // The candidate is exactly the upper end, and an odd `f` does not own its ends. Stepping down
    // one multiple and setting `r` to 1000 describes the same end from the lower candidate, which
    // is too far away to be inside, so the finer search must take over.
    if (r == 0 && z_is_integer && !closed) {
      --significand;
      r = kBigDivisor;
      small_divisor_case = true;
    }
  } else if (r > deltai) {
    // The candidate lies below the lower end, so no multiple of 1000 is in the interval.
    small_divisor_case = true;
  } else {
    // The integer parts are equal, so the fractions decide, and the lower end itself has to be
    // examined. Its integer part is either the candidate or one less. The candidate is a multiple
    // of 1000 and therefore even, so an odd integer part means that the end lies below it and the
    // candidate is inside.
    const MulParity x = mul_parity(two_f - 1, cache, beta);
    // With an even integer part the end is at or above the candidate. The candidate then counts
    // only if it is exactly the end and the ends are included.
    if (!(x.parity || (x.is_integer && closed))) small_divisor_case = true;
  }
  if (!small_divisor_case) return {significand, minus_k + 3};
  // From here the significand counts hundreds instead of thousands, one more digit than the first
  // attempt.
  significand *= 10;
  // Half the width below the upper end is roughly the centre, and adding 50 turns the division by
  // 100 into rounding to the nearest. `r` is at least `deltai` here, so the subtraction cannot
  // wrap. For 0.1 + 0.2, r is 721 and deltai is 555: 721 - 277 + 50 = 494 adds 4 to
  // 30000000000000000, and the result is 30000000000000004 * 10^-17.
  std::uint32_t dist = r - (deltai / 2) + (kSmallDivisor / 2);
  // Must be taken before `dist` is divided. Since 50 is even, it is the parity of the estimated
  // centre, which is either the true integer part or one more, because both the width and its half
  // were rounded down.
  const bool approx_y_parity = ((dist ^ (kSmallDivisor / 2)) & 1) != 0;
  // No remainder means the estimated centre sits exactly halfway between two multiples of 100.
  // Only then can an error of one in the estimate, or a real tie, change the result.
  const bool divisible = dist % kSmallDivisor == 0;
  dist /= kSmallDivisor;
  significand += dist;
  if (divisible) {
    // Unlike the call for the lower end, this one passes 2f itself, so it examines the exact
    // centre of the interval.
    const MulParity y = mul_parity(two_f, cache, beta);
    // A different parity shows that the true centre is just below the halfway point, so rounding
    // up was wrong and is taken back.
    if (y.parity != approx_y_parity) {
      --significand;
    } else if (y.is_integer && significand % 2 != 0) {
      --significand;  // an exact tie, to even
    }
  }
  // The significand counts hundreds of the scaled number, hence the 2. It stays below 10^17, the
  // limit `write_u64` sets.
  return {significand, minus_k + 2};
}

}  // namespace

// Takes a double apart and returns its shortest digits without trailing zeros, so that the value
// reads as 0.digits * 10^point. The argument must be finite and not zero: a zero would give a
// significand of 0, and the loop that strips zeros would never end. The sign bit is masked off and
// has no effect, so a caller that wants a minus writes it itself.
DecimalDigits shortest_decimal_digits(double magnitude) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  // The mask removes the sign, which sits right above the 11 exponent bits.
  const auto exponent_bits = static_cast<int>((bits >> 52) & 0x7FF);
  Decimal decimal;
  if (exponent_bits == 0) {
    // Subnormal numbers have no hidden leading bit and share the exponent of the smallest normal
    // ones. The smallest of all has f = 1: its scaled upper end is 741, the width is 494, and 741
    // - 247 + 50 = 544 gives the digit 5 with exponent -324, so it prints as 5e-324.
    decimal = shortest_decimal(fraction, -1074, false);
  } else {
    // A power of two has a gap below it half as wide as the gap above; the smallest normal
    // number has subnormal spacing below, the same as above.
    decimal = shortest_decimal(fraction | (std::uint64_t{1} << 52), exponent_bits - 1075,
                               fraction == 0 && exponent_bits > 1);
  }
  // Both branches of the search can leave zeros at the end. For 0.1, 1000000000000000 with
  // exponent -16 shrinks to 1 with exponent -1; the value stays the same because each division is
  // matched by one step of the exponent.
  while (decimal.significand % 10 == 0) {
    decimal.significand /= 10;
    ++decimal.exponent;
  }
  DecimalDigits result;
  // The writer returns the end of the digits, so the distance from the start is their count, at
  // most 17.
  result.count = static_cast<int>(write_u64(result.digits, decimal.significand) - result.digits);
  // Moves the reference from behind the last digit to in front of the first. 0.1 has one digit and
  // exponent -1, so its point is 0; 123.5 has the digits 1235, exponent -1 and point 3.
  result.point = decimal.exponent + result.count;
  return result;
}

// Writes a finite number as JavaScript text at `out` and returns the end of it. NaN and the
// infinities must be sorted out before. The longest result is 25 bytes, a negative number such as
// -0.0000012345678901234567 with 17 digits after five zeros, and `out` must have that much room.
char* write_shortest_number(char* out, double value) {
  // Negative zero compares equal to zero too, so it prints as "0" without a sign. Stopping here
  // also keeps zero away from the digit search, which cannot handle it.
  if (value == 0) {
    *out++ = '0';
    return out;
  }
  // The rest of the function works on the magnitude alone.
  if (value < 0) {
    *out++ = '-';
    value = -value;
  }
  // Integers below 2^53 are exact and no shorter digit string lies within half a unit of them,
  // so their text is their decimal digits; most numbers in real code are such.
  if (value < 9007199254740992.0) {
    auto integer = static_cast<std::uint64_t>(value);
    // The limit above keeps the cast in range. The cast drops any fraction, so the round trip
    // matches for integers only: 2.5 comes back as 2 and goes on to the search.
    if (static_cast<double>(integer) == value) return write_u64(out, integer);
  }
  DecimalDigits d = shortest_decimal_digits(value);
  const int k = d.count;
  const int n = d.point;
  // An integer whose digits end at or before the decimal point is padded with zeros. 1e20 has one
  // digit and point 21, so it becomes "1" and 20 zeros; 1e21 has point 22 and goes to exponent
  // notation.
  if (k <= n && n <= 21) {
    std::memcpy(out, d.digits, static_cast<std::size_t>(k));
    out += k;
    std::memset(out, '0', static_cast<std::size_t>(n - k));
    return out + (n - k);
  }
  // The point falls between two digits, since the branch above has already taken every case with k
  // <= n in this range. 123.5 with point 3 writes "123", then "." and "5".
  if (0 < n && n <= 21) {
    std::memcpy(out, d.digits, static_cast<std::size_t>(n));
    out += n;
    *out++ = '.';
    std::memcpy(out, d.digits + n, static_cast<std::size_t>(k - n));
    return out + (k - n);
  }
  // Small numbers stay plain down to 0.000001, which has point -5 and gets five zeros after "0.".
  // For 1e-7 the point is -6 and exponent notation takes over.
  if (-6 < n && n <= 0) {
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', static_cast<std::size_t>(-n));
    out += -n;
    std::memcpy(out, d.digits, static_cast<std::size_t>(k));
    return out + k;
  }
  *out++ = d.digits[0];
  // A single digit takes no decimal point: "1e+21", but "1.5e+21".
  if (k > 1) {
    *out++ = '.';
    std::memcpy(out, d.digits + 1, static_cast<std::size_t>(k - 1));
    out += k - 1;
  }
  *out++ = 'e';
  *out++ = n >= 1 ? '+' : '-';
  // In this notation one digit stands before the point, so the exponent is n - 1. It is written as
  // a magnitude because the sign is already out: point -6 gives 1 - (-6) = 7 and the text "1e-7".
  return out + write_decimal_digits(static_cast<std::uint32_t>(n >= 1 ? n - 1 : 1 - n), out);
}

// Returns the text by value, as bytes with a length. It is the step that keeps NaN and the
// infinities away from `write_shortest_number`, whose arithmetic assumes a finite number.
NumberText number_to_js_string(double value) {
  NumberText text;
  std::string_view special;
  if (std::isnan(value)) {
    special = "NaN";
  } else if (std::isinf(value)) {
    special = value > 0 ? "Infinity" : "-Infinity";
  }
  // An empty view means that the number is finite, because each of the special cases sets a text.
  if (!special.empty()) {
    std::memcpy(text.bytes, special.data(), special.size());
    text.length = static_cast<std::uint8_t>(special.size());
    return text;
  }
  // The narrow length type is enough, since a finite number needs at most 25 bytes.
  text.length = static_cast<std::uint8_t>(write_shortest_number(text.bytes, value) - text.bytes);
  return text;
}

}  // namespace velk
