/*
 * Throws the error for an absent instance: the type overload cuts a type down to its bare class
 * name and passes that to the name overload, which throws.
 */
#include "platform/engine/SingleInstance.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace platform::single_detail {

void ThrowMissing(const std::type_info& type) {
  int status = 0;
  // The demangler returns malloc'd memory, so the deleter is std::free.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // The class's own name, without its namespaces.
  if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  ThrowMissing(name.c_str());
}

void ThrowMissing(const char* name) { throw MissingReference(std::string("no ") + name + " in the loaded scenes"); }

}  // namespace platform::single_detail
