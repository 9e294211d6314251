// The languages and resource ids that zelvek3's resources carry, for the
// resource checks and the picture tool.
#ifndef TESTS_RESOURCES_LANGUAGES_H
#define TESTS_RESOURCES_LANGUAGES_H

#include <windows.h>

namespace zvres {

struct Language {
  LANGID id;
  const char* name;
};

inline constexpr Language kLanguages[] = {
    {1028, "Chinese (Traditional)"}, {1029, "Czech"},    {1031, "German"},      {1032, "Greek"},
    {1033, "English"},               {1036, "French"},   {1038, "Hungarian"},   {1040, "Italian"},
    {1041, "Japanese"},              {1042, "Korean"},   {1045, "Polish"},      {1046, "Portuguese (Brazil)"},
    {1048, "Romanian"},              {1049, "Russian"},  {1054, "Thai"},        {1055, "Turkish"},
    {1066, "Vietnamese"},            {2052, "Chinese (Simplified)"},           {3082, "Spanish"},
};

inline constexpr WORD kDialogIds[] = {3002, 3003, 3004, 3101, 3102, 3103};
inline constexpr WORD kStringIds[] = {4001, 4002, 4003, 4004, 4005, 4006, 4101, 4102, 4103, 4104, 4105, 4106};
// Wizard pages are child dialogs: they need a parent window to be created.
inline bool IsWizardPage(WORD dialogId) { return dialogId < 3100; }

}  // namespace zvres

#endif
