// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/component_listing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

#include "platform/core/component.h"
#include "platform/data/number_text.h"

namespace pp {

namespace {

// The tables hold type_info, not names, for the classes fields are declared in: most of them
// (BaseState, Drawable, ActionBase) are abstract and never registered, so they have no class
// name of their own.
std::string readableClassName(const std::type_info& type) {
  // The standard leaves this text to the implementation; it remains the answer when the demangler
  // is absent or fails.
  std::string name = type.name();
#if __has_include(<cxxabi.h>)
  int status = 0;
  // The demangler allocates its result with malloc, so the pointer has to release it with free,
  // not delete.
  std::unique_ptr<char, void (*)(void*)> plain(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  if (status == 0 && plain) name = plain.get();
#endif
  // The platform's classes are named without their namespace in the data and the reference.
  for (std::size_t at; (at = name.find("pp::")) != std::string::npos;) name.erase(at, 4);
  return name;
}

template <class F>
std::string number(F value) {
  // The length comes from where writeNumber stopped, so the buffer needs no terminating zero.
  char buffer[64];
  auto result = writeNumber(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Tries the listed types in turn and stops at the first that is exactly the field's type; only
// then is the pointer cast and read. An unsigned char holding 7 gives "7", since to_string
// promotes it to int. Without a match the result is false and out stays untouched.
template <class... Ints>
bool wholeText(const FieldType& t, const void* v, std::string& out) {
  return ((*t.type == typeid(Ints) ? (out = std::to_string(*static_cast<const Ints*>(v)), true)
                                   : false) ||
          ...);
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out + "\"";
}

// A colour of whole 8-bit steps reads best as the data's #rrggbbaa; any other as its numbers.
std::string colourText(const Color& c) {
  const float parts[4] = {c.r, c.g, c.b, c.a};
  std::string hex = "#";
  for (float p : parts) {
    // Hex is used only if every channel survives the round trip exactly. 0.2 gives step 51, and 51
    // / 255 is 0.2 again, so it becomes "33". 0.5 gives step 128, which reads back as about 0.502,
    // so the whole colour is written as numbers and the hex gathered so far is dropped.
    const long step = std::lround(p * 255.0f);
    if (step < 0 || step > 255 || step / 255.0f != p) {
      return "[" + number(c.r) + ", " + number(c.g) + ", " + number(c.b) + ", " + number(c.a) + "]";
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    hex += kDigits[step >> 4];
    hex += kDigits[step & 15];
  }
  return hex;
}

// Chooses the notation by the field's kind and calls itself for list elements and record fields,
// handing the namer down so that nested references are named the same way. The pointer must lead
// to a value of the type t describes, because each case casts it unchecked.
std::string valueText(const FieldType& t, const void* v, const FieldValueNamer& named) {
  switch (t.kind) {
    case FieldKind::Bool:
      return *static_cast<const bool*>(v) ? "true" : "false";
    case FieldKind::Int: {
      std::string out;
      if (wholeText<int, unsigned, long, unsigned long, long long, unsigned long long, short,
                    unsigned short, signed char, unsigned char, char>(t, v, out))
        return out;
      return "(a whole number)";
    }
    case FieldKind::Float:
      if (*t.type == typeid(float)) return number(*static_cast<const float*>(v));
      if (*t.type == typeid(double)) return number(*static_cast<const double*>(v));
      return "(a number)";
    case FieldKind::String:
      return quoted(*static_cast<const std::string*>(v));
    case FieldKind::Enum: {
      const int value = t.getEnum(v);
      for (const EnumEntry& e : t.enumEntries) {
        // If several entries share a value, the first in the table gives the name; a value without
        // an entry falls through to its number.
        if (e.value == value) return std::string(e.name);
      }
      return std::to_string(value);
    }
    case FieldKind::Vec2: {
      const auto& p = *static_cast<const glm::vec2*>(v);
      return "[" + number(p.x) + ", " + number(p.y) + "]";
    }
    case FieldKind::Vec3: {
      const auto& p = *static_cast<const glm::vec3*>(v);
      return "[" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + "]";
    }
    case FieldKind::Color:
      return colourText(*static_cast<const Color*>(v));
    case FieldKind::Object:
    case FieldKind::ComponentRef:
    case FieldKind::Asset:
      // A namer decides alone, even for an empty reference.
      if (named) return named(t, v);
      // Without an isNone test, empty and filled can't be told apart.
      if (!t.isNone) return "(set in code)";
      return t.isNone(v) ? "none" : "(set in code)";
    case FieldKind::List: {
      std::string out = "[";
      // The tables hand out mutable access only; reading an element never writes.
      void* open = const_cast<void*>(v);
      for (std::size_t i = 0, n = t.size(v); i < n; ++i)
        out += (i ? ", " : "") + valueText(*t.element, t.at(open, i), named);
      return out + "]";
    }
    case FieldKind::Record: {
      std::string out = "{";
      const char* sep = "";
      for (const FieldInfo& f : *t.recordFields) {
        // The cast is there for the same reason as in the list case: the field is only read.
        out += sep + f.name + ": " + valueText(*f.type, f.inRecord(const_cast<void*>(v)), named);
        sep = ", ";
      }
      return out + "}";
    }
    case FieldKind::Other:
      break;
  }
  return "(not read from data)";
}

// Enums, component references, lists and records are spelled out, the last two by recursion; other
// kinds use the name their type carries. A list of an enum with entries a and b reads "list of
// enum (a, b)".
std::string typeText(const FieldType& t) {
  switch (t.kind) {
    case FieldKind::Enum: {
      std::string out = "enum (";
      const char* sep = "";
      for (const EnumEntry& e : t.enumEntries) {
        out += sep + std::string(e.name);
        sep = ", ";
      }
      return out + ")";
    }
    case FieldKind::ComponentRef:
      return "component" + (t.refersTo ? " (" + readableClassName(*t.refersTo) + ")" : "");
    case FieldKind::List:
      return "list of " + typeText(*t.element);
    case FieldKind::Record: {
      std::string out = std::string(t.name) + " {";
      const char* sep = "";
      for (const FieldInfo& f : *t.recordFields) {
        out += sep + f.name + ": " + typeText(*f.type);
        sep = ", ";
      }
      return out + "}";
    }
    default:
      return std::string(t.name);
  }
}

// Values go in code spans; a pipe would end the table cell even there.
std::string cell(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out;
}

}  // namespace

std::string fieldValueText(const FieldType& type, const void* value, const FieldValueNamer& named) {
  return valueText(type, value, named);
}

std::string componentListing(const ComponentRegistry& registry) {
  std::vector<const ComponentClass*> classes = registry.all();
  // Sorts a local list of pointers, so the registry keeps its own order.
  std::sort(classes.begin(), classes.end(),
            [](const ComponentClass* a, const ComponentClass* b) { return a->name < b->name; });
  std::string out =
      "# Component classes\n\n"
      "Every component class a scene, template or level file can name (`class: Name`), sorted "
      "by name. Each field is listed in the order of the class's field table, under the name the "
      "files use, with the type of value it takes and the value a component has when the file "
      "leaves the field out. \"Declared in\" names the base class an inherited field comes "
      "from.\n";
  for (const ComponentClass* c : classes) {
    out += "\n## " + c->name + "\n\n";
    // The class's default values, as a freshly made component has them (a derived class may
    // set its base's fields otherwise).
    std::unique_ptr<Component> sample = c->create();
    const Component& made = *sample;
    // Taken through a reference to a polymorphic object, typeid gives the class that create really
    // made, not Component.
    const std::type_info& own = typeid(made);
    // Empty for a field without an owner or one declared by the class itself. Both the sentence on
    // bases and the last table column use it, so they agree.
    auto inherited = [&own](const FieldInfo& f) {
      return f.owner && *f.owner != own ? readableClassName(*f.owner) : std::string();
    };
    std::vector<std::string> bases;
    for (const FieldInfo& f : c->fields) {
      std::string owner = inherited(f);
      // Keeps each base once, in the order its first field appears in the table.
      if (!owner.empty() && std::find(bases.begin(), bases.end(), owner) == bases.end())
        bases.push_back(owner);
    }
    if (!bases.empty()) {
      out += "Inherits fields from ";
      // Three bases join as "A, B and C": nothing before the first, a comma before the second,
      // "and" before the last.
      for (std::size_t i = 0; i < bases.size(); ++i)
        out += (i == 0 ? "" : i + 1 == bases.size() ? " and " : ", ") + bases[i];
      out += ".\n\n";
    }
    if (c->fields.empty()) {
      out += "No fields.\n";
      // A class without fields gets no table header.
      continue;
    }
    out += "| Field | Type | Default | Declared in |\n| --- | --- | --- | --- |\n";
    for (const FieldInfo& f : c->fields) {
      // Defaults are read straight from the sample, which lives until this class is done. The
      // empty namer makes references read as "none" or "(set in code)". Names, types and values
      // all pass through cell, since a pipe in any of them would shift the columns.
      out += "| `" + cell(f.name) + "` | " + cell(typeText(*f.type)) + " | `" +
             cell(valueText(*f.type, f.at(sample.get()), {})) + "` | " + cell(inherited(f)) +
             " |\n";
    }
  }
  return out;
}

}  // namespace pp
