/*
 * Ties the fields of AudioSource and its Play and Stop operations to the names content uses;
 * changing a string here breaks content that uses the old name, while renaming only the C++ member
 * does not.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"

namespace platform {

void RegisterAudioTypes(Registry& registry) {
  registry.Component<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("music", &AudioSource::music)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop);
}

}  // namespace platform
