#pragma once
// The service interfaces the App hands out through its typed accessors. Those declared above the
// kernel are only named here; the App finds their modules by the registered full names below, and
// the accessors cast to the interface at the caller, who includes its header.
#include <string_view>

namespace vantor::core {

class ISaveStorage;
class ILocalizationManager;
class INetworkManager;
class IViewFactory;
class IWindowsManager;
class ITimer;
class ICoroutineManager;
class IClock;

// The accessor slots, in the App's order.
enum class AppService { Storage = 0, Local, Clock, Net, Coroutine, Views, Timer, Windows, Count };

// Full names (as registered) of the service interfaces.
namespace service_names {
inline constexpr std::string_view SaveStorage = "Vantor.Core.ISaveStorage";
inline constexpr std::string_view Timer = "Vantor.Core.ITimer";
inline constexpr std::string_view CoroutineManager = "Vantor.Core.ICoroutineManager";
inline constexpr std::string_view Clock = "Vantor.Core.IClock";
inline constexpr std::string_view ViewFactory = "Vantor.Core.IViewFactory";
inline constexpr std::string_view NetworkManager = "Vantor.Core.INetworkManager";
inline constexpr std::string_view LocalizationManager = "Vantor.Core.ILocalizationManager";
inline constexpr std::string_view WindowsManager = "Vantor.Core.IWindowsManager";
}  // namespace service_names

}  // namespace vantor::core
