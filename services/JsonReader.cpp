#include "services/JsonReader.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvanta::json
{
namespace
{
    using Json = nlohmann::json;

    /** Builds the value from the parser's events as they come; returning false from an event
        stops the parser there. Open containers are kept on a stack of their own, so nothing
        recurses on the input. */
    class VarBuilder final : public nlohmann::json_sax<Json>
    {
    public:
        explicit VarBuilder (int depthLimit) : maxDepth (depthLimit) {}

        juce::var takeResult() { return std::move (root); }
        const juce::String& getError() const { return error; }

        bool null() override { return add (juce::var()); }
        bool boolean (bool value) override { return add (value); }

        bool number_integer (number_integer_t value) override
        {
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                return add ((int) value);

            return add ((juce::int64) value);
        }

        bool number_unsigned (number_unsigned_t value) override
        {
            if (value <= (number_unsigned_t) std::numeric_limits<int>::max())
                return add ((int) value);

            if (value <= (number_unsigned_t) std::numeric_limits<juce::int64>::max())
                return add ((juce::int64) value);

            return add ((double) value);
        }

        // The parser itself refuses numbers beyond the range of a double, so value is finite.
        bool number_float (number_float_t value, const string_t&) override { return add (value); }

        bool string (string_t& value) override
        {
            juce::String text;
            return toJuceString (value, text) && add (text);
        }

        // Only the binary formats give these; the text parser never does.
        bool binary (binary_t&) override { return refuse ("JSON binary value"); }

        bool start_object (std::size_t) override { return open (juce::var (new juce::DynamicObject())); }
        bool start_array (std::size_t) override { return open (juce::var (juce::Array<juce::var>())); }

        bool key (string_t& name) override
        {
            if (name.empty())
                return refuse (emptyNameText);

            if (names.size() >= (size_t) maxDistinctNames && names.count (name) == 0)
                return refuse (tooManyNamesText);

            names.insert (name);

            return toJuceString (name, containers.back().name);
        }

        bool end_object() override { return close(); }
        bool end_array() override { return close(); }

        bool parse_error (std::size_t, const std::string&, const Json::exception& exception) override
        {
            // The message quotes what the parser last read, which may be a piece of a multi-byte
            // form; only its ASCII is kept.
            std::string message (exception.what());

            for (auto& c : message)
                if ((unsigned char) c >= 0x80)
                    c = '?';

            return refuse (message.c_str());
        }

    private:
        struct Container
        {
            juce::var value;
            juce::String name; // for an object: the name of the value that comes next
        };

        bool refuse (const char* message)
        {
            error = juce::String::fromUTF8 (message);
            return false;
        }

        bool toJuceString (const std::string& utf8, juce::String& text)
        {
            if (utf8.find ('\0') != std::string::npos)
                return refuse (nulCharacterText);

            // The parser has checked that the text is well-formed UTF-8.
            text = juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
            return true;
        }

        bool add (juce::var value)
        {
            if (containers.empty())
                return refuse (notContainerText);

            auto& container = containers.back();

            if (auto* array = container.value.getArray())
                array->add (std::move (value));
            else
                container.value.getDynamicObject()->setProperty (container.name, value);

            return true;
        }

        bool open (juce::var container)
        {
            if ((int) containers.size() >= maxDepth)
                return refuse (tooDeepText);

            containers.push_back ({ std::move (container), {} });
            return true;
        }

        bool close()
        {
            auto value = std::move (containers.back().value);
            containers.pop_back();

            if (containers.empty())
            {
                root = std::move (value);
                return true;
            }

            return add (std::move (value));
        }

        const int maxDepth;
        std::vector<Container> containers;
        std::unordered_set<std::string> names;
        juce::var root;
        juce::String error;
    };
} // namespace

juce::Result parse (const juce::String& text, int maxDepth, juce::var& result)
{
    result = juce::var();
    const auto utf8 = text.toStdString();

    if (utf8.find_first_not_of (" \t\n\r") == std::string::npos)
        return juce::Result::ok();

    VarBuilder builder (maxDepth);

    // Not strict: the parser stops at the end of the top-level value and reads nothing after it.
    if (! Json::sax_parse (utf8, &builder, Json::input_format_t::json, false))
        return juce::Result::fail (builder.getError());

    result = builder.takeResult();
    return juce::Result::ok();
}
} // namespace orvanta::json
