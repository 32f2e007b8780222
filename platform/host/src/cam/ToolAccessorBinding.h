#pragma once
// The tool parameter accessors' constructors bind each member to the tool
// type's parameter of the member's own name, in the type's order
// (ToolParametersAccessorBase::Bind checks both).

#define KAVRI_BIND(Member) Member(parameters, Bind(L## #Member))
