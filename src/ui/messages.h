// The texts of the messages, prompts and questions that the screens put up, each defined
// once (they are the operator's texts: character for character as ever).
#pragma once

namespace korv::message_text {

// Errors, in a message frame with one button.
inline constexpr const char* kSymbolOver = "ERROR SYMBOL OVER..  ENTER ANYKEY";  // library full
inline constexpr const char* kSymbolNumber =
    "ERROR SYMBOL.. ENTER ANYKEY";  // a name that is a number
inline constexpr const char* kRedefinition = "ERROR REDEFINITION NAME... ENTER ANYKEY";
inline constexpr const char* kFileNotFound = "ERROR FILE NOT FOUND..  ENTER ANY KEY";
inline constexpr const char* kFileWrite = "ERROR FILE WRITE... ENTER ANYKEY";
inline constexpr const char* kFileReading = "ERROR FILE READING... ENTER ANYKEY";
inline constexpr const char* kOutOfMemory = "ERROR OUT OF MEMORY...  ENTER ANYKEY";
inline constexpr const char* kInvalidPins = "ERROR INVALID PIN NUMBER...  ENTER ANYKEY";
inline constexpr const char* kUnexpectedSetup = "UNEXPECTED SETUP... ENTER ANYKEY";
inline constexpr const char* kNotFound = "NOT FOUND...  ENTER ANYKEY";  // FIND found nothing

// Notices shown while something takes a while.
inline constexpr const char* kErrorListReading = "ERROR FILE READING... JUST MORMENT";

// Prompts of the name frame.
inline constexpr const char* kLibraryNamePrompt = "ENTER LIBRARY NAME : ";
inline constexpr const char* kUnitSetupPrompt = "ENTER UNIT NAME  : ";
inline constexpr const char* kUnitRenamePrompt = "ENTER UNIT NAME : ";
inline constexpr const char* kPinCountPrompt = "ENTER MAX PIN NUMBER : ";
inline constexpr const char* kFindPrompt = "FIND NAME OR NUMBER : ";

// Yes/no questions.
inline constexpr const char* kDeleteLibraryQuestion = "DELETE LIBRARY OK? [Y] or [N]";
inline constexpr const char* kDeleteUnitQuestion = "DELETE UNIT   OK ?   [Y]es or [N]o : ";

}  // namespace korv::message_text
