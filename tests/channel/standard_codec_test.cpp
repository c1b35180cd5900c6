#include "channel/standard_codec.h"
#include "channel/window_protocol.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {
const std::string kKeyboardEventName{tocko::channel::window::kKeyboardEvent};
}  // namespace

namespace tocko::channel {
namespace {

Value nestedLists(int depth) {
    Value v = Value(std::int32_t{7});
    for (int i = 0; i < depth; ++i) v = Value(List{v});
    return v;
}

Value keyboardEvent() {
    return Value(Map{{"category", "space"}, {"down", true}, {"pan", 0.45}});
}

struct RoundTripCase {
    const char* name;
    Value value;
};

class ValueRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ValueRoundTrip, KeepsValueAndType) {
    const Value& original = GetParam().value;
    const Bytes bytes = encodeValue(original);
    const Value decoded = decodeValue(bytes);
    EXPECT_EQ(decoded.index(), original.index());
    EXPECT_EQ(decoded, original);
    EXPECT_EQ(encodeValue(decoded), bytes);

    // The same value as the argument of a call and inside both envelopes.
    const MethodCall call = decodeMethodCall(encodeMethodCall({"someMethod", original}));
    EXPECT_EQ(call.method, "someMethod");
    EXPECT_EQ(call.argument, original);
    EXPECT_EQ(decodeEnvelope(encodeSuccessEnvelope(original)), MethodResult{original});
    EXPECT_EQ(decodeEnvelope(encodeErrorEnvelope("code", "A message.", original)),
              (MethodResult{MethodError{"code", "A message.", original}}));
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, ValueRoundTrip,
    ::testing::Values(
        RoundTripCase{"null", Value()}, RoundTripCase{"true", Value(true)}, RoundTripCase{"false", Value(false)},
        RoundTripCase{"int32_one", Value(std::int32_t{1})},
        RoundTripCase{"int32_min", Value(std::numeric_limits<std::int32_t>::min())},
        RoundTripCase{"int32_max", Value(std::numeric_limits<std::int32_t>::max())},
        RoundTripCase{"int64_one", Value(std::int64_t{1})},
        RoundTripCase{"int64_min", Value(std::numeric_limits<std::int64_t>::min())},
        RoundTripCase{"int64_max", Value(std::numeric_limits<std::int64_t>::max())},
        RoundTripCase{"float_zero", Value(0.0)}, RoundTripCase{"float_one", Value(1.0)},
        RoundTripCase{"float_negative_pan", Value(-0.45)},
        RoundTripCase{"float_smallest_subnormal", Value(std::numeric_limits<double>::denorm_min())},
        RoundTripCase{"float_infinity", Value(-std::numeric_limits<double>::infinity())},
        RoundTripCase{"text_empty", Value("")}, RoundTripCase{"text_ascii", Value(kKeyboardEventName)},
        RoundTripCase{"text_multibyte", Value("Grüße ⌨ 𝄞 日本")},
        RoundTripCase{"text_with_nul", Value(std::string("a\0b", 3))},
        RoundTripCase{"text_long", Value(std::string(70000, 'x'))},
        RoundTripCase{"list_empty", Value(List{})},
        RoundTripCase{"list_mixed", Value(List{nullptr, true, std::int32_t{2}, std::int64_t{3}, 4.5, "five"})},
        RoundTripCase{"map_empty", Value(Map{})}, RoundTripCase{"map_event", keyboardEvent()},
        RoundTripCase{"map_typed_keys",
                      Value(Map{{std::int32_t{1}, "int key"}, {2.5, "float key"}, {nullptr, List{}}, {true, Map{}}})},
        RoundTripCase{"nesting",
                      Value(List{Map{{"a", List{Map{{"b", List{std::int64_t{-1}}}}}}}, List{List{List{}}}})},
        RoundTripCase{"deepest_allowed", nestedLists(kMaxDepth)}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST(StandardCodecTest, FloatsKeepTheirBitPattern) {
    for (const double d : {-0.0, std::numeric_limits<double>::quiet_NaN(), std::bit_cast<double>(0x7FF0000000000123ull)}) {
        const Value decoded = decodeValue(encodeValue(Value(d)));
        ASSERT_TRUE(decoded.is<double>());
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*decoded.getIf<double>()), std::bit_cast<std::uint64_t>(d));
    }
}

TEST(StandardCodecTest, IntegersAndFloatsNeverTradePlaces) {
    EXPECT_TRUE(decodeValue(encodeValue(Value(std::int32_t{1}))).is<std::int32_t>());
    EXPECT_TRUE(decodeValue(encodeValue(Value(std::int64_t{1}))).is<std::int64_t>());
    EXPECT_TRUE(decodeValue(encodeValue(Value(1.0))).is<double>());
    EXPECT_TRUE(decodeValue(encodeValue(Value(0.0))).is<double>());
}

TEST(StandardCodecTest, MapKeepsKeysInTheOrderGiven) {
    const Map reversed{{"pan", 0.0}, {"down", false}, {"category", "alpha"}};
    const Value decoded = decodeMethodCall(encodeMethodCall({kKeyboardEventName, reversed})).argument;
    ASSERT_TRUE(decoded.is<Map>());
    std::vector<std::string> keys;
    for (const auto& [key, value] : *decoded.getIf<Map>()) keys.push_back(*key.getIf<std::string>());
    EXPECT_EQ(keys, (std::vector<std::string>{"pan", "down", "category"}));
}

// Pins the wire form, so both deliverables (and a Windows build of either) keep agreeing on it.
TEST(StandardCodecTest, KeyboardEventHasTheDocumentedLayout) {
    const Bytes expected{
        0x06, 13, 'k', 'e', 'y', 'b', 'o', 'a', 'r', 'd', 'E', 'v', 'e', 'n', 't',  // method name
        0x08, 3,                                                                   // map of three
        0x06, 8, 'c', 'a', 't', 'e', 'g', 'o', 'r', 'y', 0x06, 5, 's', 'p', 'a', 'c', 'e',
        0x06, 4, 'd', 'o', 'w', 'n', 0x02,                                         // true
        0x06, 3, 'p', 'a', 'n', 0x05, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xDC, 0xBF,  // -0.45
    };
    const Value event(Map{{"category", "space"}, {"down", true}, {"pan", -0.45}});
    EXPECT_EQ(encodeMethodCall({kKeyboardEventName, event}), expected);
}

TEST(StandardCodecTest, SizesUseShortestLeb128) {
    const Bytes bytes = encodeValue(Value(std::string(300, 'a')));
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[1], 0xAC);  // 300 = 0b10'0101100
    EXPECT_EQ(bytes[2], 0x02);
    EXPECT_EQ(bytes.size(), 3u + 300u);
}

TEST(StandardCodecTest, EnvelopesKeepTheirKind) {
    EXPECT_TRUE(encodeNotImplementedEnvelope().empty());
    EXPECT_TRUE(decodeEnvelope({}).isNotImplemented());
    EXPECT_EQ(decodeEnvelope(encodeEnvelope(MethodResult{NotImplemented{}})), MethodResult{NotImplemented{}});

    const MethodResult success = decodeEnvelope(encodeSuccessEnvelope(Value()));
    ASSERT_NE(success.successValue(), nullptr);
    EXPECT_TRUE(success.successValue()->isNull());

    const MethodResult error =
        decodeEnvelope(encodeErrorEnvelope(window::kInvalidArgument, window::kExpectedBoolean));
    ASSERT_NE(error.error(), nullptr);
    EXPECT_EQ(error.error()->code, "invalid_argument");
    EXPECT_EQ(error.error()->message, "Expected a boolean value.");
    EXPECT_TRUE(error.error()->details.isNull());
}

TEST(StandardCodecTest, EncoderRefusesValuesWithoutAByteForm) {
    EXPECT_THROW(encodeValue(Value(std::string("\xC3"))), CodecError);
    EXPECT_THROW(encodeMethodCall({"bad\xFFname", {}}), CodecError);
    EXPECT_THROW(encodeErrorEnvelope("code", "\xED\xA0\x80"), CodecError);
    EXPECT_THROW(encodeValue(nestedLists(kMaxDepth + 1)), CodecError);
}

TEST(StandardCodecTest, EveryTruncationOfAValidMessageIsRefused) {
    const Bytes call = encodeMethodCall(
        {kKeyboardEventName, Value(List{keyboardEvent(), std::int64_t{-5}, std::int32_t{9}, std::string(200, 'z')})});
    for (std::size_t n = 0; n < call.size(); ++n)
        EXPECT_THROW(decodeMethodCall(ByteView(call).first(n)), CodecError) << "prefix of " << n << " bytes";

    const Bytes envelope = encodeErrorEnvelope("startup_failed", "Could not.", keyboardEvent());
    for (std::size_t n = 1; n < envelope.size(); ++n)
        EXPECT_THROW(decodeEnvelope(ByteView(envelope).first(n)), CodecError) << "prefix of " << n << " bytes";
}

struct BadMessage {
    const char* why;
    Bytes bytes;
};

Bytes callWithArgument(std::initializer_list<std::uint8_t> argument) {
    Bytes bytes{0x06, 1, 'm'};
    bytes.insert(bytes.end(), argument);
    return bytes;
}

Bytes deeplyNestedCall(int depth) {
    Bytes bytes{0x06, 1, 'm'};
    for (int i = 0; i < depth; ++i) bytes.insert(bytes.end(), {0x07, 1});
    bytes.push_back(0x00);
    return bytes;
}

TEST(StandardCodecTest, MalformedCallsAreRefused) {
    const std::vector<BadMessage> cases{
        {"empty", {}},
        {"name is not text", {0x00, 0x00}},
        {"name without argument", {0x06, 1, 'm'}},
        {"unknown tag", callWithArgument({0x09})},
        {"highest tag", callWithArgument({0xFF})},
        {"trailing garbage", callWithArgument({0x00, 0x00})},
        {"text longer than the message", callWithArgument({0x06, 10, 'a'})},
        {"text of 4 GiB", callWithArgument({0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
        {"list of 4 billion", callWithArgument({0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00})},
        {"map needs two values per entry", callWithArgument({0x08, 2, 0x00, 0x00, 0x00})},
        {"size beyond 32 bits", callWithArgument({0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F})},
        {"size of six bytes", callWithArgument({0x07, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00})},
        {"size not in shortest form", callWithArgument({0x07, 0x80, 0x00})},
        {"int32 cut short", callWithArgument({0x03, 1, 0, 0})},
        {"float cut short", callWithArgument({0x05, 0, 0, 0, 0, 0, 0, 0xF0})},
        {"overlong UTF-8", callWithArgument({0x06, 2, 0xC0, 0x80})},
        {"UTF-8 surrogate", callWithArgument({0x06, 3, 0xED, 0xA0, 0x80})},
        {"UTF-8 beyond U+10FFFF", callWithArgument({0x06, 4, 0xF4, 0x90, 0x80, 0x80})},
        {"UTF-8 lone continuation", callWithArgument({0x06, 1, 0x80})},
        {"UTF-8 sequence cut by the size", callWithArgument({0x06, 1, 0xE2, 0x8C, 0xA8})},
        {"invalid UTF-8 in the name", {0x06, 1, 0xFF, 0x00}},
        {"nesting too deep", deeplyNestedCall(kMaxDepth + 1)},
    };
    for (const auto& c : cases) EXPECT_THROW(decodeMethodCall(c.bytes), CodecError) << c.why;
    EXPECT_NO_THROW(decodeMethodCall(deeplyNestedCall(kMaxDepth)));
}

TEST(StandardCodecTest, MalformedEnvelopesAreRefused) {
    const std::vector<BadMessage> cases{
        {"unknown kind", {0x02, 0x00}},
        {"success without value", {0x00}},
        {"success with trailing garbage", {0x00, 0x00, 0x00}},
        {"error code not text", {0x01, 0x00, 0x06, 0, 0x00}},
        {"error message not text", {0x01, 0x06, 1, 'c', 0x02, 0x00}},
        {"error without details", {0x01, 0x06, 1, 'c', 0x06, 1, 'm'}},
        {"error with trailing garbage", {0x01, 0x06, 1, 'c', 0x06, 1, 'm', 0x00, 0x00}},
        {"unknown tag in details", {0x01, 0x06, 1, 'c', 0x06, 1, 'm', 0x0A}},
    };
    for (const auto& c : cases) EXPECT_THROW(decodeEnvelope(c.bytes), CodecError) << c.why;
}

}  // namespace
}  // namespace tocko::channel
