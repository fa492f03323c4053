/*
 * Builds the JSON Schema pieces that describe tool and prompt arguments: each property helper
 * returns one object with type and description plus bounds or allowed names, and ObjectSchema
 * wraps them into a closed object schema.
 */
#include "cli/mcp/json_schema.h"

namespace taiyi::cli::mcp {

Json StringProperty(const std::string& description) {
  return {{"type", "string"}, {"description", description}};
}

Json EnumProperty(const std::string& description, const std::vector<std::string>& names) {
  return {{"type", "string"}, {"description", description}, {"enum", names}};
}

Json IntegerProperty(const std::string& description, long long minimum, long long maximum) {
  return {{"type", "integer"},
          {"description", description},
          {"minimum", minimum},
          {"maximum", maximum}};
}

Json NumberProperty(const std::string& description, double minimum, double maximum) {
  return {
      {"type", "number"}, {"description", description}, {"minimum", minimum}, {"maximum", maximum}};
}

Json BooleanProperty(const std::string& description) {
  return {{"type", "boolean"}, {"description", description}};
}

Json ArrayProperty(const std::string& description, Json items) {
  return {{"type", "array"}, {"description", description}, {"items", std::move(items)}};
}

Json ObjectSchema(Json properties, const std::vector<std::string>& required) {
  Json schema = {{"type", "object"}, {"properties", std::move(properties)}};
  // When nothing is required the required key is left out rather than written as an empty array;
  // additionalProperties is always false, so clients are told no other keys are accepted.
  if (!required.empty()) schema["required"] = required;
  schema["additionalProperties"] = false;
  return schema;
}

void AddProperties(Json& properties, const Json& more) {
  // A name already present in properties is overwritten by the one in more.
  for (const auto& [name, property] : more.items()) properties[name] = property;
}

}  // namespace taiyi::cli::mcp
