# Imported targets for the Debian packages the engine is built on.

find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_path(GL_CORE_HEADERS GL/glcorearb.h REQUIRED)

# Bullet's packaged config names relative paths; find the pieces directly.
find_path(BULLET_HEADERS btBulletDynamicsCommon.h PATH_SUFFIXES bullet REQUIRED)
find_library(BULLET_DYNAMICS BulletDynamics REQUIRED)
find_library(BULLET_COLLISION BulletCollision REQUIRED)
find_library(BULLET_MATH LinearMath REQUIRED)
add_library(zumbrel_bullet INTERFACE)
target_include_directories(zumbrel_bullet SYSTEM INTERFACE ${BULLET_HEADERS})
target_link_libraries(zumbrel_bullet INTERFACE ${BULLET_DYNAMICS} ${BULLET_COLLISION} ${BULLET_MATH})

find_path(RECAST_HEADERS Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(zumbrel_recast INTERFACE)
target_include_directories(zumbrel_recast SYSTEM INTERFACE ${RECAST_HEADERS})
target_link_libraries(zumbrel_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
